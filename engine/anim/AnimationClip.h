// A transform animation clip for simple models: position, rotation (Euler degrees) and scale
// keyframes on nodes below the animated node, named by path ("Arm/Hand"; empty: the node
// itself; a "*" segment stands for every child, so "Looks/*/Arm" drives the arm of each look),
// linearly interpolated, looping or not. Clips are shared, immutable assets.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

class Node;

/// The local transform property a curve drives.
enum class ClipProperty { Position, Rotation, Scale };

struct ClipKeyframe {
    float time = 0.0f; ///< seconds from the clip's start
    /// Local position, local Euler angles (degrees; interpolated as angles, so keys 0 and 360
    /// make a full turn) or local scale.
    Vec3 value{0.0f};
};

struct ClipCurve {
    std::string path;                       ///< node path below the animated node ("*": every child); empty: itself
    ClipProperty property = ClipProperty::Position;
    std::vector<ClipKeyframe> keys;         ///< in increasing time order
};

struct AnimationClip {
    std::string name;
    float length = 0.0f; ///< seconds
    bool loop = false;
    std::vector<ClipCurve> curves;

    /// The clip time (seconds) that `time` seconds of playing shows: wrapped when looping,
    /// clamped to [0, length] otherwise.
    float WrapTime(float time) const;
    /// Problems of the clip data, one sentence each (empty when the clip is sound).
    std::vector<std::string> Validate() const;
};

/// The curve's value at `time` seconds: held before the first and after the last key. A curve
/// without keys gives `fallback`.
Vec3 EvaluateCurve(const ClipCurve& curve, float time, const Vec3& fallback);

/// A clip bound to the nodes of one animated hierarchy; reuses its storage when rebound.
class ClipBinding {
public:
    /// Resolves every curve's path below `root`: one node per named path, every match of a
    /// path with "*" segments, none for a path that names no node.
    void Bind(const AnimationClip& clip, Node& root);
    /// Makes room for binding `clip` below `root` as the hierarchy is now, leaving the current
    /// binding as it is: a later Bind (a state change in a running frame) then allocates nothing.
    void Reserve(const AnimationClip& clip, Node& root);
    /// Writes the pose at clip time `time` (seconds, wrapped by the clip), blended over the
    /// current local transforms by `weight` in [0, 1] (1: the clip's pose exactly).
    void Apply(float time, float weight) const;
    void Clear();

private:
    struct Target {
        std::size_t curve;        // index into the clip's curves
        std::size_t source;       // the first curve with the same property and keys
        std::size_t sourceTarget; // the first target whose curve has that source (itself at most)
        Ref<Node> node;
        // The curve's value as last evaluated, and the Apply it was evaluated in: the targets
        // after it that share its keys read it instead of evaluating their own.
        mutable std::uint32_t evaluatedIn = 0;
        mutable Vec3 value{0.0f};
        mutable Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void BindPath(Node& from, std::string_view path, std::size_t curve);
    /// The first of the clip's curves that moves the same property through the same keys as
    /// curve `c` (the same move given to several models): `c` itself when none before it does.
    static std::size_t SourceOf(const AnimationClip& clip, std::size_t c);

    const AnimationClip* _clip = nullptr;
    std::vector<Target> _targets; // in curve order; storage reused when rebound
    mutable std::uint32_t _applies = 0; // Apply calls since the binding was made (never 0 after one)
};

} // namespace encore
