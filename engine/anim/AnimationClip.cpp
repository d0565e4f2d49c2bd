/*
 * Turns a clip's keyframe curves into local positions, rotations and scales on the nodes below an
 * animated root. Bind resolves each curve's path to target nodes once and notes which targets
 * share the same keys; Apply then wraps the time, evaluates each distinct set of keys and blends
 * the result over what the nodes hold. The binding keeps a plain pointer to the clip, so the clip
 * must outlive it or be dropped with Clear. Bind has to come before Apply, which does nothing
 * without a clip.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/scene/Node.h"

#include <cmath>
#include <cstdint>

namespace encore {

// With length 2, a looping clip maps 5 to 1 and -0.5 to 1.5, while a clip that does not loop maps
// them to 2 and 0. A zero, negative or NaN length and a time that is not finite give 0, so no
// division by a bad length is reached.
float AnimationClip::WrapTime(float time) const {
    if (!(length > 0.0f) || !std::isfinite(time)) return 0.0f;
    if (loop) {
        float wrapped = math::Remainder(time, length);
        if (wrapped < 0.0f) wrapped += length;
        return wrapped;
    }
    return math::Clamp(time, 0.0f, length);
}

// Collects every problem instead of stopping at the first. Two keys at the same time are accepted
// and make a jump in the curve.
std::vector<std::string> AnimationClip::Validate() const {
    std::vector<std::string> problems;
    if (!std::isfinite(length) || length < 0.0f) problems.push_back("clip '" + name + "': length must be >= 0 seconds");
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const ClipCurve& curve = curves[c];
        const std::string where = "clip '" + name + "' curve " + std::to_string(c) + " ('" + curve.path + "')";
        if (curve.keys.empty()) problems.push_back(where + ": has no keyframes");
        for (std::size_t k = 0; k < curve.keys.size(); ++k) {
            const ClipKeyframe& key = curve.keys[k];
            // Checked before the order, so a key with a broken number is reported once and not
            // also as out of order.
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

// Keys at 0 s and 2 s with values 0 and 10 give 2.5 at 0.5 s, as u is 0.25. Where several keys
// share one time, the last of them counts from that time on.
Vec3 EvaluateCurve(const ClipCurve& curve, float time, const Vec3& fallback) {
    const auto& keys = curve.keys;
    if (keys.empty()) return fallback;
    const std::size_t next = NextKey(keys, time);
    if (next == 0) return keys.front().value;
    if (next == keys.size()) return keys.back().value;
    const ClipKeyframe& a = keys[next - 1];
    const ClipKeyframe& b = keys[next];
    const float span = b.time - a.time;
    // NextKey leaves a.time <= time < b.time, so the span is positive for ordinary keys. A NaN
    // time in b fails the test and yields b's value.
    const float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    return math::LerpUnclamped(a.value, b.value, u);
}

// Paths are not compared, since only the movement matters. Values are compared bit by bit, so 0
// and -0 count as different. The search runs from the front, which gives all equal curves the same
// lowest index.
std::size_t ClipBinding::SourceOf(const AnimationClip& clip, std::size_t c) {
    const ClipCurve& curve = clip.curves[c];
    for (std::size_t e = 0; e < c; ++e) {
        const ClipCurve& earlier = clip.curves[e];
        if (earlier.property != curve.property || earlier.keys.size() != curve.keys.size()) continue;
        bool equal = true;
        for (std::size_t k = 0; k < curve.keys.size() && equal; ++k) {
            const ClipKeyframe &a = earlier.keys[k], &b = curve.keys[k];
            equal = math::SameBits(a.time, b.time) && math::SameBits(a.value, b.value);
        }
        if (equal) return e;
    }
    return c;
}

// Target indices are only meaningful within one binding, so the list is rebuilt from empty;
// clearing it keeps the capacity that Reserve obtained.
void ClipBinding::Bind(const AnimationClip& clip, Node& root) {
    _clip = &clip;
    _targets.clear();
    for (std::size_t c = 0; c < clip.curves.size(); ++c) {
        const ClipCurve& curve = clip.curves[c];
        const std::size_t first = _targets.size();
        if (curve.path.empty()) {
            // The source fields pushed here and in BindPath are placeholders, filled in below once
            // the curve's matches are known.
            _targets.push_back({c, c, 0, Ref<Node>(&root)});
        } else {
            BindPath(root, curve.path, c);
        }
        if (_targets.size() == first) continue;
        const std::size_t source = SourceOf(clip, c);
        for (std::size_t i = first; i < _targets.size(); ++i) {
            Target& target = _targets[i];
            target.source = source;
            target.sourceTarget = i;
            // Looks for an earlier target with the same source. If curves 0 and 2 are equal and
            // own targets 0 to 2 and 4 to 5, targets 4 and 5 both point to target 0. If curve 0
            // matched no node, the first later curve with its keys takes that role.
            for (std::size_t j = 0; j < first; ++j) {
                if (_targets[j].source == source) {
                    target.sourceTarget = j;
                    break;
                }
            }
            if (target.sourceTarget == i && i > first) target.sourceTarget = first; // a "*" path's other nodes
        }
    }
    // Fresh targets carry evaluatedIn 0 and Apply counts up before comparing, so none of them is
    // taken for already evaluated.
    _applies = 0;
}

// Counts the targets by binding a throwaway probe, which allocates itself. The capacity only
// grows, so calling this for several clips leaves room for the largest.
void ClipBinding::Reserve(const AnimationClip& clip, Node& root) {
    ClipBinding probe;
    probe.Bind(clip, root);
    _targets.reserve(probe._targets.size());
}

// Walks one path segment per level of recursion. Destroyed children are passed over, so a live
// sibling of the same name is found instead.
void ClipBinding::BindPath(Node& from, std::string_view path, std::size_t curve) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (std::size_t i = 0; i < from.ChildCount(); ++i) {
        Node* child = from.Child(i);
        if (!child || child->IsDestroyed() || (segment != "*" && child->Name() != segment)) continue;
        if (rest.empty()) {
            _targets.push_back({curve, curve, 0, Ref<Node>(child)});
        } else {
            BindPath(*child, rest, curve);
        }
        // This also ends the search when the rest of the path fails below that child: a second
        // child of the same name is not tried.
        if (segment != "*") return; // a named segment takes the first child of that name
    }
}

// The nodes keep the pose last written to them.
void ClipBinding::Clear() {
    _clip = nullptr;
    _targets.clear();
}

void ClipBinding::Apply(float time, float weight) const {
    // Written as a negated comparison so that a NaN weight is turned away too.
    if (!_clip || !(weight > 0.0f)) return;
    weight = math::Clamp01(weight);
    const float t = _clip->WrapTime(time);
    // A curve is evaluated once for all the nodes it drives, and once for all the curves with
    // its keys: the first target of those keeps the value for the others.
    if (++_applies == 0) ++_applies;
    for (const Target& target : _targets) {
        Node* node = target.node.Get();
        if (target.curve >= _clip->curves.size()) continue;
        const ClipCurve& curve = _clip->curves[target.curve];
        if (!node || curve.keys.empty()) continue;
        const Target* evaluated = &_targets[target.sourceTarget];
        // The shared target is stale when its node is gone and the loop skipped it; this target
        // then evaluates the keys for itself.
        if (evaluated->evaluatedIn != _applies) {
            evaluated = &target;
            target.evaluatedIn = _applies;
            target.value = EvaluateCurve(curve, t, {});
            // Euler keys interpolate as angles, so 0 -> 360 is a full turn and 0 -> 180 a half
            // turn in the written direction (rotations alone could not tell them apart).
            if (curve.property == ClipProperty::Rotation) target.rotation = math::Euler(target.value);
        }
        const Vec3& value = evaluated->value;
        const Quat& rotation = evaluated->rotation;
        // Part weights start from the node's current transform: a node at 0 with a clip value of
        // 10 and weight 0.25 ends at 2.5. Bindings applied one after another therefore layer in
        // call order.
        switch (curve.property) {
        case ClipProperty::Position: node->SetLocalPosition(math::Lerp(node->LocalPosition(), value, weight)); break;
        case ClipProperty::Scale: node->SetLocalScale(math::Lerp(node->LocalScale(), value, weight)); break;
        case ClipProperty::Rotation:
            node->SetLocalRotation(weight >= 1.0f ? rotation : math::Slerp(node->LocalRotation(), rotation, weight));
            break;
        }
    }
}

} // namespace encore
