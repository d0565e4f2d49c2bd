// Where the tests find the assets the game ships: the source tree's assets folder.
#pragma once

#include <filesystem>

namespace encore::test {

/// The shipped assets folder (settings, templates, scenes, localization, sprites, fonts).
inline std::filesystem::path ShippedAssets() { return std::filesystem::path(ENCORE_SOURCE_DIR) / "assets"; }

} // namespace encore::test
