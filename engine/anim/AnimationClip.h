// A transform animation clip for simple models: position, rotation (Euler degrees) and scale
// keyframes on nodes below the animated node, named by path ("Arm/Hand"; empty: the node
// itself), linearly interpolated, looping or not. Clips are shared, immutable assets.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Object.h"

#include <string>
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
    std::string path;                       ///< node path below the animated node; empty: itself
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
    /// Resolves every curve's path below `root` (missing nodes are skipped when applying).
    void Bind(const AnimationClip& clip, Node& root);
    /// Writes the pose at clip time `time` (seconds, wrapped by the clip), blended over the
    /// current local transforms by `weight` in [0, 1] (1: the clip's pose exactly).
    void Apply(float time, float weight) const;
    const AnimationClip* Clip() const { return _clip; }
    void Clear();

private:
    const AnimationClip* _clip = nullptr;
    std::vector<Ref<Node>> _targets; // one per curve
};

} // namespace encore
