// Models given as data: a JSON file of primitive parts, each with its own sizes, vertex colour
// and place, merged into one mesh (one draw), so a scene can name a shape no single primitive has:
//   {"parts": [{"mesh": "Capsule", "radius": 0.35, "height": 1.3, "segments": 16,
//               "color": "#e84a5f", "position": [0, 1.15, 0], "rotation": [0, 0, 30]}]}
#pragma once

#include "engine/data/DataErrors.h"
#include "engine/render/Mesh.h"

#include <optional>
#include <string>
#include <string_view>

namespace encore {

namespace model_file {

/// The merged mesh of a model file's text, or nullopt with one fault per bad value (naming
/// `source` and the JSON path). A part takes the sizes of its primitive (Mesh's parameters and
/// their defaults): Box "size"; Sphere "radius", "segments", "rings"; Cylinder, Capsule and Cone
/// "radius", "height", "segments"; Torus "radius", "tube", "segments", "sides"; Plane "size"
/// (two numbers), "cells"; and any part "color", "position" and "rotation" (degrees).
std::optional<Mesh> Read(std::string_view text, const std::string& source, DataErrors& errors);

} // namespace model_file

} // namespace encore
