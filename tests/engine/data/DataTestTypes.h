// Component and struct types for the data layer's tests: one component holding every field type
// the data layer reads, and a probe that records what it sees in its creation callback.
#pragma once

#include "engine/data/AssetRef.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h> // getpid: one temp folder per test process

namespace encore::test {

// Supplies the types and files the data tests load. RegisterTestData ties JSON names to members
// through member pointers and has to run on a registry before templates that use the types are
// read. Loaded values can then be seen in the public fields, or in the lines Probe adds to its log
// on creation. TempFolder holds the JSON files and removes them at the end of its scope. Angry is
// 5 and not 1, so an enum's number can't be mistaken for its position in the list.
enum class Mood { Calm = 0, Angry = 5 };

// A plain struct, not a component; Everything holds it both as a single value and in a list, so
// nested paths such as _history[0]._level can be tested.
struct Stats {
    int _level = 0;
    float _weight = 0.0f;
    std::vector<std::string> _tags;
};

// Everything refers to Probe before Probe is defined.
class Probe;

// The initial values matter: a field whose JSON value is faulty or absent keeps them. Error
// messages quote the field names, so renaming one means changing its registration and the expected
// texts as well.
class Everything : public Component {
public:
    bool _flag = false;
    int _count = 0;
    float _speed = 0.0f;
    double _precise = 0.0;
    std::string _label;
    Mood _mood = Mood::Calm;
    Vec2 _size{0.0f};
    Vec3 _offset{0.0f};
    Vec4 _rect{0.0f};
    Quat _turn = math::kIdentity;
    Color _tint;
    std::vector<int> _steps;
    // std::vector<bool> packs its elements as bits and has no real bool& to write through, so it
    // tests a different path from the other lists.
    std::vector<bool> _switches;
    std::vector<Vec3> _points;
    Stats _stats;
    std::vector<Stats> _history;
    Ref<Node> _head;
    Ref<Probe> _probe;
    std::vector<Ref<Node>> _nodes;
    TemplateRef _spawn;
    MaterialRef _material;
    MeshRef _mesh;
};

/// Records, in its creation callback, its fields and references as one line in `Log()`.
class Probe : public Component {
public:
    std::string_view TypeName() const override { return "Probe"; }
    // One list for the whole process, even when several test sources include this header. Nothing
    // empties it by itself, so a test clears it before the step it wants to observe.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }

    float _speed = 0.0f;
    Ref<Node> _target;
    Ref<Probe> _buddy;

protected:
    // Reads the fields as they stand at creation, which shows whether values and references were
    // set before the callback. The speed is cut to a whole number, so 2.0 prints as "2", and an
    // empty reference prints as "-".
    void OnCreate() override {
        Log().push_back(GetNode().Name() + " speed=" + std::to_string(static_cast<int>(_speed)) +
                        " target=" + (_target ? _target->Name() : "-") +
                        " buddy=" + (_buddy ? _buddy->GetNode().Name() : "-"));
    }
};

// Mood and Stats are registered ahead of Everything, whose fields use them. A field left out here
// is unknown to the loader even though the class has it.
inline void RegisterTestData(DataRegistry& r) {
    r.Enum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    r.Struct<Stats>("Stats").Field("_level", &Stats::_level).Field("_weight", &Stats::_weight).Field("_tags", &Stats::_tags);
    r.Component<Everything>("Everything")
        .Field("_flag", &Everything::_flag)
        .Field("_count", &Everything::_count)
        .Field("_speed", &Everything::_speed)
        .Field("_precise", &Everything::_precise)
        .Field("_label", &Everything::_label)
        .Field("_mood", &Everything::_mood)
        .Field("_size", &Everything::_size)
        .Field("_offset", &Everything::_offset)
        .Field("_rect", &Everything::_rect)
        .Field("_turn", &Everything::_turn)
        .Field("_tint", &Everything::_tint)
        .Field("_steps", &Everything::_steps)
        .Field("_switches", &Everything::_switches)
        .Field("_points", &Everything::_points)
        .Field("_stats", &Everything::_stats)
        .Field("_history", &Everything::_history)
        .Field("_head", &Everything::_head)
        .Field("_probe", &Everything::_probe)
        .Field("_nodes", &Everything::_nodes)
        .Field("_spawn", &Everything::_spawn)
        .Field("_material", &Everything::_material)
        .Field("_mesh", &Everything::_mesh);
    r.Component<Probe>("Probe").Field("_speed", &Probe::_speed).Field("_target", &Probe::_target).Field("_buddy", &Probe::_buddy);
}

/// A throw-away assets folder written by the test.
class TempFolder {
public:
    TempFolder() {
        // The counter separates folders within one process and the process id separates test
        // processes running side by side.
        static int counter = 0;
        _path = std::filesystem::temp_directory_path() /
                ("encore-data-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left by an earlier run may have this name; its old
        // files must not mix with the new ones.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // The overload taking an error_code reports failure without throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // A copy would share the path, and the first of the two to be destroyed would delete the
    // folder under the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        const auto file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text can be read as soon
        // as Write returns. Writing the same name again replaces the file, and binary mode keeps
        // line ends as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace encore::test
