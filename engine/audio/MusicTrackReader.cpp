/*
 * Turns a parsed music document into a MusicTrack in stages whose order matters: tempo and bar
 * size, layer names, instruments, patterns, then sections, because each stage resolves names or
 * lengths against what earlier ones stored. Names in the JSON become indices: an event points into
 * the track's notes, a bar into its patterns. Most faults skip only the piece they concern and
 * reading goes on, so one run can report many; the track as a whole is then refused if the fault
 * count rose. Notes are made on first use by a builder that lives for one read.
 */
#include "engine/audio/MusicTrackReader.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/SoundRecipeReader.h"
#include "engine/audio/SoundSynth.h"
#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace encore {
namespace {

// Matches MusicSequencer::kMaxLayers, beyond which FireStep plays nothing. The fault text in Read
// spells out the 8, so all three change together.
constexpr std::size_t kMusicMaxLayers = 8;
// The fault text in ReadSections spells out the 64 as well.
constexpr std::size_t kMusicMaxBars = 64;

// Lives only while a file is read: events take its gain and pan as plain numbers and notes are
// built from its recipe, so nothing in the track refers back to it.
struct MusicInstrument {
    std::string name;
    SoundRecipe recipe;
    // Decides whether a note's pitch and length shape the sound; when false, all hits of the
    // instrument share one buffer.
    bool pitched = false;
    float gain = 1.0f;
    float pan = 0.0f;
};

// Builds each distinct (instrument, note, length) once.
class MusicNoteBuilder {
public:
    // Keeps a reference to the track, whose tempo and steps per beat must be final by now, since
    // Note turns steps into seconds with them.
    MusicNoteBuilder(MusicTrack& track, std::vector<MusicNoteRecipe>* unbuilt) : _track(track), _unbuilt(unbuilt) {}
    // The first request for a key appends a buffer to the track, and later ones get the same index
    // back, so a kick hit four times in a bar takes one buffer. Gain and pan stay out of the key
    // because each event carries its own.
    std::uint32_t Note(const MusicInstrument& instrument, std::size_t instrumentIndex, int midi, int lengthSteps) {
        const auto key = std::make_tuple(instrumentIndex, midi, lengthSteps);
        if (const auto it = _built.find(key); it != _built.end()) return it->second;
        NoteShape shape;
        std::string label = _track.name + "/" + instrument.name;
        if (instrument.pitched) {
            // Equal temperament counted from A4: 69 gives 440 Hz, 81 gives 880 Hz and 57 gives 220
            // Hz.
            const float hertz = 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
            // The first layer's frequency is the reference: if it is 110 Hz, A4 asks for a ratio
            // of 4. `front()` needs a layer to exist, which ReadInstruments ensures by dropping
            // instruments without one.
            shape.pitchRatio = hertz / instrument.recipe.layers.front().frequency;
            // Steps to frames to seconds: at 120 beats per minute and 4 steps per beat a step
            // lasts 0.125 s, so a length of 2 holds for 0.25 s.
            shape.holdSeconds = static_cast<float>(lengthSteps * _track.FramesPerStep() / kAudioSampleRate);
            // The length is not part of the label, so two buffers of one pitch can share a name;
            // events tell them apart by index.
            label += ":" + std::to_string(midi);
        }
        SoundBuffer buffer;
        buffer.name = std::move(label);
        // Taken before the push below, so it is the position the new buffer will get.
        const auto index = static_cast<std::uint32_t>(_track.notes.size());
        // The recipe refers to its note by index, not by address, because `notes` still grows and
        // may move its elements.
        if (_unbuilt) _unbuilt->push_back({index, instrument.recipe, shape});
        else SoundSynth::Build(instrument.recipe, buffer.samples, shape);
        _track.notes.push_back(std::move(buffer));
        _built.emplace(key, index);
        return index;
    }

private:
    MusicTrack& _track;
    std::vector<MusicNoteRecipe>* _unbuilt;
    // Instrument index, MIDI number and length in steps; unpitched hits come in as -1 and 0 for
    // the last two.
    std::map<std::tuple<std::size_t, int, int>, std::uint32_t> _built;
};

// Zero stands for a rest, which ReadPatternPart skips. Other characters are refused before they
// get here.
float GridAccent(char c) {
    switch (c) {
    case 'X': return 1.0f;
    case 'x': return 0.7f;
    case 'o': return 0.45f;
    default: return 0.0f;
    }
}

// An instrument's place in `out` becomes its index in the note keys, so the list must not change
// once patterns are read. An entry that is no object, or has no sound, is left out, and a pattern
// that names it then reports a fault of its own.
void ReadInstruments(const SoundJsonReader& r, const nlohmann::json& v, std::vector<MusicInstrument>& out) {
    const std::string path = "$.instruments";
    const auto it = v.find("instruments");
    if (it == v.end()) {
        r.Fault(path, "missing (expected an object of instruments)");
        return;
    }
    if (!r.ExpectObject(*it, path)) return;
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        const std::string at = SoundJsonKeyPath(path, entry.key());
        if (!r.ExpectObject(*entry, at)) continue;
        r.CheckKeys(*entry, at, {"sound", "pitched", "gain", "pan"});
        MusicInstrument instrument;
        instrument.name = entry.key();
        r.Boolean(*entry, at, "pitched", instrument.pitched);
        r.Number(*entry, at, "gain", instrument.gain, 0.0f, 4.0f);
        r.Number(*entry, at, "pan", instrument.pan, -1.0f, 1.0f);
        const auto sound = entry->find("sound");
        if (sound == entry->end()) {
            r.Fault(SoundJsonKeyPath(at, "sound"), "missing (expected a synthesis recipe)");
            continue;
        }
        // Kept even when faulty (the track is refused anyway), so its patterns report only their own faults.
        SoundRecipeReader::Read(r, *sound, SoundJsonKeyPath(at, "sound"), instrument.recipe);
        // A recipe without layers would leave MusicNoteBuilder::Note no reference frequency to
        // divide by.
        if (!instrument.recipe.layers.empty()) out.push_back(std::move(instrument));
    }
}

// Sets `index` only on a match. The pointer leads into the vector and holds as long as that is not
// changed.
const MusicInstrument* FindInstrument(const std::vector<MusicInstrument>& instruments, std::string_view name, std::size_t& index) {
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        if (instruments[i].name == name) {
            index = i;
            return &instruments[i];
        }
    }
    return nullptr;
}

// Checks the elements in order and stops at the first bad one, so a note reports at most one fault
// and a refused note builds no buffer.
void ReadNote(const SoundJsonReader& r, const nlohmann::json& note, const std::string& at, const MusicInstrument& instrument,
              std::size_t instrumentIndex, MusicTrack& track, MusicNoteBuilder& builder, MusicPattern& pattern) {
    const int stepsPerBar = track.StepsPerBar();
    if (!note.is_array() || note.size() < 3 || note.size() > 4) {
        r.Fault(at, "expected [step, note, length in steps] or [step, note, length, accent], got " + DescribeJson(note));
        return;
    }
    // Compared as 64-bit before being narrowed to int below, so 4294967296 is refused instead of
    // wrapping to step 0.
    if (!note[0].is_number_integer() || note[0].get<std::int64_t>() < 0 || note[0].get<std::int64_t>() >= stepsPerBar) {
        r.Fault(SoundJsonIndexPath(at, 0), "expected a step from 0 to " + std::to_string(stepsPerBar - 1) + ", got " + DescribeJson(note[0]));
        return;
    }
    int midi = -1;
    // An integer outside 0 to 127 fails this test, then fails the string test too, and so ends in
    // the same fault as a bad name. Unpitched instruments must also give a valid note, though it
    // is not used for them.
    if (note[1].is_number_integer() && note[1].get<std::int64_t>() >= 0 && note[1].get<std::int64_t>() <= 127) {
        midi = static_cast<int>(note[1].get<std::int64_t>());
    } else if (!note[1].is_string() || !MusicTrackReader::ParseNoteName(note[1].get<std::string>(), midi)) {
        r.Fault(SoundJsonIndexPath(at, 1), "expected a note name (\"E2\", \"F#3\", \"Bb4\") or a MIDI number, got " + DescribeJson(note[1]));
        return;
    }
    // Four bars' worth of steps, 64 with 4 beats of 4 steps. The length counts from the note's own
    // step, so a note may run past the end of its bar.
    const int maxLength = stepsPerBar * 4;
    if (!note[2].is_number_integer() || note[2].get<std::int64_t>() < 1 || note[2].get<std::int64_t>() > maxLength) {
        r.Fault(SoundJsonIndexPath(at, 2), "expected a length from 1 to " + std::to_string(maxLength) + " steps, got " + DescribeJson(note[2]));
        return;
    }
    float accent = 1.0f;
    if (note.size() == 4) {
        // Written as a negated range so that a value failing every comparison, such as NaN, is
        // refused as well.
        if (!note[3].is_number() || !(note[3].get<double>() >= 0.0 && note[3].get<double>() <= 2.0)) {
            r.Fault(SoundJsonIndexPath(at, 3), "expected an accent from 0 to 2, got " + DescribeJson(note[3]));
            return;
        }
        accent = note[3].get<float>();
    }
    const int length = static_cast<int>(note[2].get<std::int64_t>());
    // Unpitched instruments drop pitch and length here, so differing notes written for one of them
    // still meet in a single buffer.
    const std::uint32_t built = builder.Note(instrument, instrumentIndex, instrument.pitched ? midi : -1, instrument.pitched ? length : 0);
    // An accent of 0 still adds a silent event, unlike a rest in a grid.
    pattern.events.push_back({static_cast<int>(note[0].get<std::int64_t>()), built, instrument.gain * accent, instrument.pan});
}

// Appends one instrument's events to the pattern. Several parts of a pattern lay over each other
// in the same bar, each counting its steps from 0.
void ReadPatternPart(const SoundJsonReader& r, const nlohmann::json& part, const std::string& at,
                     const std::vector<MusicInstrument>& instruments, MusicTrack& track, MusicNoteBuilder& builder,
                     MusicPattern& pattern) {
    if (!r.ExpectObject(part, at)) return;
    r.CheckKeys(part, at, {"instrument", "grid", "notes"});
    std::string name;
    if (!r.String(part, at, "instrument", name, true)) return;
    std::size_t index = 0;
    const MusicInstrument* instrument = FindInstrument(instruments, name, index);
    if (!instrument) {
        r.Fault(SoundJsonKeyPath(at, "instrument"), "no instrument named " + DescribeJson(nlohmann::json(name)));
        return;
    }
    const auto grid = part.find("grid");
    const auto notes = part.find("notes");
    // Equal means both are absent or both are present; exactly one of them must be given.
    if ((grid == part.end()) == (notes == part.end())) {
        r.Fault(at, "expected either \"grid\" or \"notes\"");
        return;
    }
    if (grid != part.end()) {
        const std::string gridPath = SoundJsonKeyPath(at, "grid");
        if (!grid->is_string()) {
            r.Fault(gridPath, "expected a string, got " + DescribeJson(*grid));
            return;
        }
        // Separators are dropped first, so a cell's position is its step: "X... x... | X... x..."
        // leaves 16 cells with hits at 0, 4, 8 and 12.
        std::string cells;
        for (char c : grid->get<std::string>()) {
            if (c == ' ' || c == '|') continue;
            if (c != 'X' && c != 'x' && c != 'o' && c != '.' && c != '-') {
                r.Fault(gridPath, std::string("expected only X, x, o, '.' and '-' steps, got '") + c + "'");
                return;
            }
            cells.push_back(c);
        }
        // The whole grid is checked before the first event is added, so a faulty grid adds none.
        if (static_cast<int>(cells.size()) != track.StepsPerBar()) {
            r.Fault(gridPath, "expected " + std::to_string(track.StepsPerBar()) + " steps, got " + std::to_string(cells.size()));
            return;
        }
        for (std::size_t s = 0; s < cells.size(); ++s) {
            const float accent = GridAccent(cells[s]);
            if (accent <= 0.0f) continue;
            // A grid has no place for pitch or length, so a pitched instrument plays MIDI note 60
            // (C4, about 261.6 Hz) held for one step.
            const std::uint32_t built = builder.Note(*instrument, index, instrument->pitched ? 60 : -1, instrument->pitched ? 1 : 0);
            pattern.events.push_back({static_cast<int>(s), built, instrument->gain * accent, instrument->pan});
        }
        return;
    }
    const std::string notesPath = SoundJsonKeyPath(at, "notes");
    if (!r.ExpectArray(*notes, notesPath)) return;
    for (std::size_t n = 0; n < notes->size(); ++n)
        ReadNote(r, (*notes)[n], SoundJsonIndexPath(notesPath, n), *instrument, index, track, builder, pattern);
}

// Must run before ReadSections, which looks patterns up by name.
void ReadPatterns(const SoundJsonReader& r, const nlohmann::json& v, const std::vector<MusicInstrument>& instruments,
                  MusicTrack& track, MusicNoteBuilder& builder) {
    const std::string path = "$.patterns";
    const auto it = v.find("patterns");
    if (it == v.end()) {
        r.Fault(path, "missing (expected an object of patterns)");
        return;
    }
    if (!r.ExpectObject(*it, path)) return;
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        const std::string at = SoundJsonKeyPath(path, entry.key());
        if (!r.ExpectArray(*entry, at)) continue;
        MusicPattern pattern;
        pattern.name = entry.key();
        for (std::size_t p = 0; p < entry->size(); ++p)
            ReadPatternPart(r, (*entry)[p], SoundJsonIndexPath(at, p), instruments, track, builder, pattern);
        // Notes of one step start together, so their order among themselves does not matter.
        std::sort(pattern.events.begin(), pattern.events.end(), [](const MusicEvent& a, const MusicEvent& b) { return a.step < b.step; });
        // Kept even when some of its parts were faulty, so sections that name it do not report it
        // as unknown.
        track.patterns.push_back(std::move(pattern));
    }
}

// The -1 for "not found" is the same value as a silent bar, so ReadSections handles null before it
// calls this.
int FindPattern(const MusicTrack& track, std::string_view name) {
    for (std::size_t i = 0; i < track.patterns.size(); ++i) {
        if (track.patterns[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Builds each section's table of pattern indices, then evens out the lists. FireStep indexes them
// by bar without checking their length, so each list must end up exactly `bars` long.
void ReadSections(const SoundJsonReader& r, const nlohmann::json& v, MusicTrack& track) {
    const std::string path = "$.sections";
    const auto it = v.find("sections");
    if (it == v.end()) {
        r.Fault(path, "missing (expected an object of sections)");
        return;
    }
    if (!r.ExpectObject(*it, path)) return;
    if (it->empty()) r.Fault(path, "expected at least one section");
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        const std::string at = SoundJsonKeyPath(path, entry.key());
        if (!r.ExpectObject(*entry, at)) continue;
        MusicSection section;
        section.name = entry.key();
        // One list per layer in the track's order, including layers the section does not mention,
        // so a layer's index means the same in each section.
        section.layerBars.assign(track.layers.size(), {});
        for (auto layer = entry->begin(); layer != entry->end(); ++layer) {
            const std::string layerPath = SoundJsonKeyPath(at, layer.key());
            const int layerIndex = track.FindLayer(layer.key());
            if (layerIndex < 0) {
                r.Fault(layerPath, "not one of the track's layers");
                continue;
            }
            if (!r.ExpectArray(*layer, layerPath)) continue;
            if (layer->empty() || layer->size() > kMusicMaxBars) {
                r.Fault(layerPath, "expected 1 to 64 bars, got " + std::to_string(layer->size()));
                continue;
            }
            std::vector<int>& bars = section.layerBars[static_cast<std::size_t>(layerIndex)];
            for (std::size_t b = 0; b < layer->size(); ++b) {
                const nlohmann::json& bar = (*layer)[b];
                if (bar.is_null()) {
                    bars.push_back(-1);
                    continue;
                }
                const int pattern = bar.is_string() ? FindPattern(track, bar.get<std::string>()) : -1;
                if (pattern < 0) {
                    r.Fault(SoundJsonIndexPath(layerPath, b), "expected a pattern name or null, got " + DescribeJson(bar));
                    // A bad bar still takes its place, so the bars after it keep their positions.
                    bars.push_back(-1);
                    continue;
                }
                bars.push_back(pattern);
            }
        }
        // A section is as long as its longest layer; shorter layers repeat to fill it.
        for (const auto& bars : section.layerBars) section.bars = std::max(section.bars, static_cast<int>(bars.size()));
        // With drums ["beat"] and four bars of bass, `bars` is 4 and the drum list grows to four
        // times "beat". A list of three in a section of four becomes a, b, c, a.
        for (auto& bars : section.layerBars) {
            // A layer left out is silent throughout. It must be caught here, as `b % own` below
            // would divide by zero.
            if (bars.empty()) {
                bars.assign(static_cast<std::size_t>(section.bars), -1);
                continue;
            }
            // Fixed before the list grows, so the repeat runs over the bars that were written.
            const std::size_t own = bars.size();
            for (std::size_t b = own; b < static_cast<std::size_t>(section.bars); ++b) bars.push_back(bars[b % own]);
        }
        track.sections.push_back(std::move(section));
    }
}

} // namespace

// Reads letter, optional sign and one-digit octave, which may be negative; `midi` is set only on
// success. "E2" is 12 * 3 + 4 = 40, and "Bb3" is 12 * 4 + 10 = 58. A sign may cross the octave:
// "Cb4" gives 59, the same as "B3".
bool MusicTrackReader::ParseNoteName(std::string_view name, int& midi) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
    int semitone = kSemitones[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must be left. For "C#" the length test fails first, so the character past
    // the end is not read; "C10" fails because a digit remains.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
    const int octave = (negative ? -1 : 1) * (name[i] - '0');
    const int value = 12 * (octave + 1) + semitone;
    // "C-1" is 0 and "G9" is 127, the two ends; "Cb-1" and "G#9" fall just outside.
    if (value < 0 || value > 127) return false;
    midi = value;
    return true;
}

bool MusicTrackReader::Read(const SoundJsonReader& r, const nlohmann::json& v, MusicTrack& track, std::vector<MusicNoteRecipe>* unbuilt) {
    // `errors` may already hold faults from other files, so only the difference counts.
    const std::size_t before = r.Errors().Count();
    if (!r.ExpectObject(v, "$")) return false;
    r.CheckKeys(v, "$", {"kind", "tempo", "beatsPerBar", "stepsPerBeat", "layers", "instruments", "patterns", "sections"});
    r.Number(v, "$", "tempo", track.tempo, 30.0f, 300.0f, true);
    // Needed before the patterns, since grid lengths and note steps are checked against their
    // product. Values out of range are clamped, so reading can go on with a usable bar size.
    r.Integer(v, "$", "beatsPerBar", track.beatsPerBar, 1, 16);
    r.Integer(v, "$", "stepsPerBeat", track.stepsPerBeat, 1, 8);
    const auto layers = v.find("layers");
    if (layers == v.end()) {
        r.Fault("$.layers", "missing (expected an array of layer names)");
    } else if (r.ExpectArray(*layers, "$.layers")) {
        if (layers->empty() || layers->size() > kMusicMaxLayers) r.Fault("$.layers", "expected 1 to 8 layer names, got " + std::to_string(layers->size()));
        // Goes on with the first eight even when the count was faulty. A layer's position in
        // `track.layers` is its bit in the sequencer's layer mask, so the order in the file
        // matters.
        for (std::size_t i = 0; i < std::min(layers->size(), kMusicMaxLayers); ++i) {
            const nlohmann::json& layer = (*layers)[i];
            // FindLayer sees the names added so far, which is how a repeated name is caught.
            if (!layer.is_string() || layer.get<std::string>().empty() || track.FindLayer(layer.get<std::string>()) >= 0) {
                r.Fault(SoundJsonIndexPath("$.layers", i), "expected a new layer name, got " + DescribeJson(layer));
                continue;
            }
            track.layers.push_back(layer.get<std::string>());
        }
    }
    std::vector<MusicInstrument> instruments;
    ReadInstruments(r, v, instruments);
    // Created only now because it depends on the tempo and step settings read above.
    MusicNoteBuilder builder(track, unbuilt);
    ReadPatterns(r, v, instruments, track, builder);
    ReadSections(r, v, track);
    return r.Errors().Count() == before;
}

} // namespace encore
