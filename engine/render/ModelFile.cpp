/*
 * Reads a model's JSON text and builds one Mesh from its parts. Read walks the parts array, picks
 * a build recipe from Primitives() by the part's "mesh" name, fills a PartValues through the
 * functions in Readers(), then builds the primitive and appends it at its place. Readers report a
 * bad value by returning false with a message, and Read adds the source and JSON path. Reading
 * goes on after a fault in a part, so one pass can report several, but a mesh is returned only if
 * the error count has not risen.
 */
#include "engine/render/ModelFile.h"

#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace encore::model_file {

namespace {

using nlohmann::json;

// Also bounds positions and rotations, in both directions, through Numbers(). The fault messages
// spell out 1000 as text, so change them together with this value.
constexpr float kLongest = 1000.0f; // the largest size or distance a part takes
constexpr int kMostSteps = 256;     // the most segments, rings, sides or cells

// The values a part gives; a primitive starts from its own defaults (see Primitives()).
struct PartValues {
    Vec3 size{1.0f};
    // Kept apart from size because the key "size" means three numbers for a Box and two for a
    // Plane.
    Vec2 planeSize{10.0f};
    float radius = 0.5f;
    // Suits Cylinder and Capsule; Cone replaces it with 1 in Primitives(), as Torus replaces
    // segments with 32.
    float height = 2.0f;
    float tube = 0.15f;
    int segments = 24;
    int rings = 16;
    int sides = 12;
    int cells = 1;
    Color color = colors::kWhite;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};
};

// Reads one value of a part; false with the fault's message when it is out of shape or range.
using Reader = std::function<bool(const json& value, PartValues& part, std::string& message)>;

bool Length(const json& v, float& out, std::string& message) {
    // The type test comes first because get<double>() throws on a value that is not a number. The
    // range is checked as a double, before narrowing to float.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() <= 0.0 || v.get<double>() > kLongest) {
        message = "expected a number above 0 and at most 1000, got " + DescribeJson(v);
        return false;
    }
    out = v.get<float>();
    return true;
}

bool Steps(const json& v, int least, int& out, std::string& message) {
    // A number written as 16.0 is refused, since the JSON library stores it as floating point.
    // Comparing as double keeps a huge integer from wrapping into range when it is converted to
    // int.
    if (!v.is_number_integer() || v.get<double>() < least || v.get<double>() > kMostSteps) {
        message = "expected a whole number from " + std::to_string(least) + " to 256, got " + DescribeJson(v);
        return false;
    }
    out = v.get<int>();
    return true;
}

// N is deduced from the caller's array, so the array's length decides how many numbers the JSON
// must hold. On failure out may be partly written, which is why callers pass a local array and
// copy it only on success.
template <int N>
bool Numbers(const json& v, float (&out)[N], bool positive, std::string& message) {
    const std::string wanted = "expected an array of " + std::to_string(N) + (positive ? " sizes above 0" : " numbers") +
                               " of at most 1000, got " + DescribeJson(v);
    if (!v.is_array() || v.size() != N) return message = wanted, false;
    for (int i = 0; i < N; ++i) {
        const json& c = v[static_cast<std::size_t>(i)];
        // The limit is on the magnitude, so a position of -1000 passes; with positive set, zero
        // and negative numbers fail too.
        if (!c.is_number() || !std::isfinite(c.get<double>()) || std::fabs(c.get<double>()) > kLongest ||
            (positive && c.get<double>() <= 0.0)) {
            return message = wanted, false;
        }
        out[i] = c.get<float>();
    }
    return true;
}

bool Vector(const json& v, Vec3& out, bool positive, std::string& message) {
    float c[3];
    if (!Numbers(v, c, positive, message)) return false;
    out = Vec3{c[0], c[1], c[2]};
    return true;
}

// A plane's size is its two sides (X and Z).
bool PlaneSize(const json& v, PartValues& part, std::string& message) {
    float c[2];
    if (!Numbers(v, c, true, message)) return false;
    part.planeSize = Vec2{c[0], c[1]};
    return true;
}

bool ColorOf(const json& v, Color& out, std::string& message) {
    if (v.is_string()) {
        // Text that Color::Parse does not accept falls through to the shared message at the end.
        if (const auto c = Color::Parse(v.get<std::string>())) return out = *c, true;
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] gives an opaque red.
        float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        bool ok = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Once one entry fails, ok stays false and the later ones are not read; the number
            // test also shields get<double>() from other types.
            ok = ok && v[i].is_number() && v[i].get<double>() >= 0.0 && v[i].get<double>() <= 1.0;
            if (ok) c[i] = v[i].get<float>();
        }
        if (ok) return out = Color{c[0], c[1], c[2], c[3]}, true;
    }
    message = "expected \"#rrggbb\", a colour name or [r, g, b(, a)] from 0 to 1, got " + DescribeJson(v);
    return false;
}

// Must hold every key listed in a primitive's sizes, plus color, position and rotation: Read looks
// keys up with at(), which throws on a missing one.
const std::map<std::string, Reader>& Readers() {
    static const std::map<std::string, Reader> readers{
        {"size", [](const json& v, PartValues& p, std::string& m) { return Vector(v, p.size, true, m); }},
        {"radius", [](const json& v, PartValues& p, std::string& m) { return Length(v, p.radius, m); }},
        {"height", [](const json& v, PartValues& p, std::string& m) { return Length(v, p.height, m); }},
        {"tube", [](const json& v, PartValues& p, std::string& m) { return Length(v, p.tube, m); }},
        {"segments", [](const json& v, PartValues& p, std::string& m) { return Steps(v, 3, p.segments, m); }},
        {"rings", [](const json& v, PartValues& p, std::string& m) { return Steps(v, 2, p.rings, m); }},
        {"sides", [](const json& v, PartValues& p, std::string& m) { return Steps(v, 3, p.sides, m); }},
        {"cells", [](const json& v, PartValues& p, std::string& m) { return Steps(v, 1, p.cells, m); }},
        {"color", [](const json& v, PartValues& p, std::string& m) { return ColorOf(v, p.color, m); }},
        {"position", [](const json& v, PartValues& p, std::string& m) { return Vector(v, p.position, false, m); }},
        {"rotation", [](const json& v, PartValues& p, std::string& m) { return Vector(v, p.rotation, false, m); }},
    };
    return readers;
}

// A primitive: the keys of its sizes, the values a part starts from (Mesh's defaults), and how
// it is built from a part's values.
struct Primitive {
    std::vector<std::string> sizes;
    std::function<void(PartValues&)> defaults;
    std::function<Mesh(const PartValues&)> build;
};

// The map's keys are the exact, case-sensitive names a part's "mesh" may take. A new primitive
// also needs its name in the fault message in Read, and readers for any new size keys.
const std::map<std::string, Primitive>& Primitives() {
    static const std::map<std::string, Primitive> primitives{
        {"Box", {{"size"}, [](PartValues&) {}, [](const PartValues& p) { return Mesh::Box(p.size, p.color); }}},
        {"Sphere", {{"radius", "segments", "rings"}, [](PartValues&) {},
                    [](const PartValues& p) { return Mesh::Sphere(p.radius, p.segments, p.rings, p.color); }}},
        {"Cylinder", {{"radius", "height", "segments"}, [](PartValues&) {},
                      [](const PartValues& p) { return Mesh::Cylinder(p.radius, p.height, p.segments, p.color); }}},
        {"Capsule", {{"radius", "height", "segments"}, [](PartValues&) {},
                     [](const PartValues& p) { return Mesh::Capsule(p.radius, p.height, p.segments, p.color); }}},
        {"Cone", {{"radius", "height", "segments"}, [](PartValues& p) { p.height = 1.0f; },
                  [](const PartValues& p) { return Mesh::Cone(p.radius, p.height, p.segments, p.color); }}},
        {"Torus", {{"radius", "tube", "segments", "sides"}, [](PartValues& p) { p.segments = 32; },
                   [](const PartValues& p) { return Mesh::Torus(p.radius, p.tube, p.segments, p.sides, p.color); }}},
        {"Plane", {{"size", "cells"}, [](PartValues&) {},
                   [](const PartValues& p) { return Mesh::Plane(p.planeSize, p.cells, p.color); }}},
    };
    return primitives;
}

} // namespace

std::optional<Mesh> Read(std::string_view text, const std::string& source, DataErrors& errors) {
    // The caller's list may already hold faults from elsewhere, so success is judged by comparing
    // counts: 2 before and 2 after still returns a model.
    const std::size_t faultsBefore = errors.Count();
    const std::optional<json> parsed = ParseJsonText(text, source, errors);
    if (!parsed) return std::nullopt;
    const json& root = *parsed;
    if (!root.is_object()) {
        errors.Add(source, "$", "expected a JSON object {\"parts\": [...]}, got " + DescribeJson(root));
        return std::nullopt;
    }
    for (const auto& [key, value] : root.items()) {
        // Does not stop the reading, but the added fault makes the final result nullopt.
        if (key != "parts") errors.Add(source, "$." + key, "unknown key (expected parts)");
    }
    const auto parts = root.find("parts");
    if (parts == root.end() || !parts->is_array() || parts->empty()) {
        errors.Add(source, "$.parts", "expected an array of one or more parts");
        return std::nullopt;
    }
    Mesh model;
    for (std::size_t i = 0; i < parts->size(); ++i) {
        const json& part = (*parts)[i];
        const std::string path = "$.parts[" + std::to_string(i) + "]";
        // Null when the part is not an object or has no "mesh", so both cases end in the same
        // fault as an unknown name.
        const json* mesh = part.is_object() && part.contains("mesh") ? &part["mesh"] : nullptr;
        const auto primitive = mesh && mesh->is_string() ? Primitives().find(mesh->get<std::string>()) : Primitives().end();
        if (primitive == Primitives().end()) {
            errors.Add(source, path + ".mesh", "expected Box, Sphere, Cylinder, Capsule, Cone, Torus or Plane");
            // Without a primitive there is no list of allowed keys, so the part's other values go
            // unchecked.
            continue;
        }
        PartValues values;
        primitive->second.defaults(values);
        for (const auto& [key, value] : part.items()) {
            if (key == "mesh") continue;
            const std::vector<std::string>& sizes = primitive->second.sizes;
            // A size belonging to another primitive is a fault rather than ignored, such as "tube"
            // on a Box.
            const bool own = std::find(sizes.begin(), sizes.end(), key) != sizes.end();
            const bool any = key == "color" || key == "position" || key == "rotation";
            if (!own && !any) {
                errors.Add(source, path + "." + key, "unknown key for a " + primitive->first + " part");
                continue;
            }
            std::string message;
            // Plane's "size" bypasses the table, whose "size" reader expects three numbers.
            const bool ok = primitive->first == "Plane" && key == "size" ? PlaneSize(value, values, message)
                                                                          : Readers().at(key)(value, values, message);
            if (!ok) errors.Add(source, path + "." + key, message);
        }
        // Rotation applies first, so a part turns about its own centre and is then moved. An
        // unrotated Capsule of height 1.3 at y = 1.15 spans y from 0.5 to 1.8.
        const Mat4 place = glm::translate(Mat4{1.0f}, values.position) * glm::mat4_cast(math::Euler(values.rotation));
        // The part's colour is already in the built vertices, so Append keeps its default white
        // tint. A part with a bad value is still built, from the defaults left in place, and the
        // check below discards the result.
        model.Append(primitive->second.build(values), place);
    }
    if (errors.Count() != faultsBefore) return std::nullopt;
    return model;
}

} // namespace encore::model_file
