// Applies one alpha to a node's whole subtree, with two switches: interactable (controls react)
// and blocks-pointer-hits (elements catch the pointer). Nested faders multiply their alphas and
// combine their switches, so a hidden window stops catching touches the moment its switches go off.
#pragma once

#include "engine/scene/Component.h"

namespace encore {

class DataRegistry;

class Node;

class GroupFader : public Component {
public:
    std::string_view TypeName() const override { return "GroupFader"; }

    /// Opacity of the subtree, 0..1 (values outside are clamped).
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksPointerHits() const { return _blocksPointerHits; }
    void SetBlocksPointerHits(bool on) { _blocksPointerHits = on; }

    /// The combined effect of every enabled fader on the node and its ancestors.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksPointerHits = true;
    };
    static Effect EffectOn(const Node& node);
    static void Register(DataRegistry& registry);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksPointerHits = true;
};

} // namespace encore
