// The four graphics quality levels (0 very low .. 3 high) and the one in force. What each level
// renders (shadows, resolution scale, particle budget, anti-aliasing) is designer data in
// assets/settings/QualityLevels.json; the game selects a level from its device rating.
#pragma once

#include "engine/data/DataErrors.h"
#include "engine/scene/Runtime.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

class AssetFolders;

struct QualityLevel {
    std::string name;
    /// Directional-light shadow map on or off.
    bool shadows = true;
    /// Shadow map size in texels (square), 64..4096.
    int shadowResolution = 1024;
    /// Shadows are drawn up to this distance from the camera, world units.
    float shadowDistance = 40.0f;
    /// Scene resolution relative to the screen, 0.25..1.
    float resolutionScale = 1.0f;
    /// Fraction of each particle effect's maximum particle count that may live, 0..1.
    float particleBudget = 1.0f;
    /// Multisample count: 0 (off), 2, 4 or 8.
    int antiAliasing = 0;
};

/// The asset's record: the four levels in order (read by the data layer for validation).
struct QualityLevels {
    std::vector<QualityLevel> levels;
};

class QualitySettings final : public Service {
public:
    static constexpr int kLevelCount = 4;

    /// Starts with built-in levels and level 2 (used until a file is loaded).
    explicit QualitySettings(Runtime&);

    /// Loads the levels from a JSON file. On any fault nothing changes, and the messages (one
    /// per fault, naming the file and the JSON path) are returned; empty = loaded.
    DataErrors LoadFile(const std::string& path);
    /// Loads settings/QualityLevels.json from the asset folders (the overlay first).
    DataErrors Load(const AssetFolders& folders);
    /// Same from JSON text; `source` names it in messages.
    DataErrors LoadText(std::string_view text, const std::string& source);

    /// Index of the level in force.
    int GetQualityLevel() const { return _current; }
    /// Selects a level (clamped to 0..3); the renderer draws with it from its next frame.
    void SetQualityLevel(int level);
    const QualityLevel& Current() const { return _levels[static_cast<std::size_t>(_current)]; }
    const QualityLevel& Level(int index) const;

private:
    std::array<QualityLevel, kLevelCount> _levels;
    int _current = 2;
};

} // namespace encore
