#include "engine/anim/AnimationClip.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace encore {

float AnimationClip::WrapTime(float time) const {
    if (!(length > 0.0f) || !std::isfinite(time)) return 0.0f;
    if (loop) {
        float wrapped = std::fmod(time, length);
        if (wrapped < 0.0f) wrapped += length;
        return wrapped;
    }
    return math::Clamp(time, 0.0f, length);
}

std::vector<std::string> AnimationClip::Validate() const {
    std::vector<std::string> problems;
    if (!std::isfinite(length) || length < 0.0f) problems.push_back("clip '" + name + "': length must be >= 0 seconds");
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const ClipCurve& curve = curves[c];
        const std::string where = "clip '" + name + "' curve " + std::to_string(c) + " ('" + curve.path + "')";
        if (curve.keys.empty()) problems.push_back(where + ": has no keyframes");
        for (std::size_t k = 0; k < curve.keys.size(); ++k) {
            const ClipKeyframe& key = curve.keys[k];
            if (!std::isfinite(key.time) || !std::isfinite(key.value.x) || !std::isfinite(key.value.y) ||
                !std::isfinite(key.value.z)) {
                problems.push_back(where + ": keyframe " + std::to_string(k) + " is not a finite number");
            } else if (k > 0 && key.time < curve.keys[k - 1].time) {
                problems.push_back(where + ": keyframe " + std::to_string(k) + " is earlier than the one before");
            }
        }
    }
    return problems;
}

namespace {

// Index of the first key later than `time` (keys.size() when none); a linear walk, so keys out
// of order give a wrong pose but never a fault.
std::size_t NextKey(const std::vector<ClipKeyframe>& keys, float time) {
    std::size_t i = 0;
    while (i < keys.size() && keys[i].time <= time) ++i;
    return i;
}

} // namespace

Vec3 EvaluateCurve(const ClipCurve& curve, float time, const Vec3& fallback) {
    const auto& keys = curve.keys;
    if (keys.empty()) return fallback;
    const std::size_t next = NextKey(keys, time);
    if (next == 0) return keys.front().value;
    if (next == keys.size()) return keys.back().value;
    const ClipKeyframe& a = keys[next - 1];
    const ClipKeyframe& b = keys[next];
    const float span = b.time - a.time;
    const float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    return math::LerpUnclamped(a.value, b.value, u);
}

void ClipBinding::Bind(const AnimationClip& clip, Node& root) {
    _clip = &clip;
    _targets.clear();
    for (const ClipCurve& curve : clip.curves) {
        Node* target = curve.path.empty() ? &root : root.Find(curve.path);
        _targets.emplace_back(target);
    }
}

void ClipBinding::Clear() {
    _clip = nullptr;
    _targets.clear();
}

void ClipBinding::Apply(float time, float weight) const {
    if (!_clip || !(weight > 0.0f)) return;
    weight = math::Clamp01(weight);
    const float t = _clip->WrapTime(time);
    for (std::size_t i = 0; i < _targets.size() && i < _clip->curves.size(); ++i) {
        Node* node = _targets[i].Get();
        const ClipCurve& curve = _clip->curves[i];
        if (!node || curve.keys.empty()) continue;
        switch (curve.property) {
        case ClipProperty::Position:
            node->SetLocalPosition(math::Lerp(node->LocalPosition(), EvaluateCurve(curve, t, {}), weight));
            break;
        case ClipProperty::Scale:
            node->SetLocalScale(math::Lerp(node->LocalScale(), EvaluateCurve(curve, t, {}), weight));
            break;
        case ClipProperty::Rotation: {
            // Euler keys interpolate as angles, so 0 -> 360 is a full turn and 0 -> 180 a half
            // turn in the written direction (rotations alone could not tell them apart).
            const Quat pose = math::Euler(EvaluateCurve(curve, t, {}));
            node->SetLocalRotation(weight >= 1.0f ? pose : math::Slerp(node->LocalRotation(), pose, weight));
            break;
        }
        }
    }
}

} // namespace encore
