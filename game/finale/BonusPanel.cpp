/*
 * Lights one panel at a time and hides panels the character has not earned. Activation comes from
 * outside, while hiding is driven by the goal event the panel subscribes to. All panels share one
 * reference to the lit panel, which is how a newly activated one can put out its predecessor.
 */
#include "game/finale/BonusPanel.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "game/audio/GameSounds.h"
#include "game/character/CharacterPopularity.h"
#include "game/core/InGameEvents.h"

namespace encore {

void BonusPanel::Register(DataRegistry& r) {
    r.Component<BonusPanel>("BonusPanel")
        .Field("_requirePopularityPhase", &BonusPanel::_requirePopularityPhase)
        .Field("_enterEffects", &BonusPanel::_enterEffects)
        .Field("_lightRenderers", &BonusPanel::_lightRenderers)
        .Field("_litEmission", &BonusPanel::_litEmission);
}

namespace bonus_panel {
// The panel lit last in this scene (empty once it is destroyed with the scene).
Ref<BonusPanel> s_lit;
} // namespace bonus_panel

void BonusPanel::OnCreate() { InGameEvents::Subscribe(this); }
void BonusPanel::OnDestroy() { InGameEvents::Dispose(this); }

void BonusPanel::ActivatePanel() {
    // ×1 … ×5 climb a whole tone each.
    GameSounds::Play(SoundEffect::BonusPanel, GameSounds::BonusPanelPitch(CoinMultiplier() - 1));
    for (const Ref<ParticleSystem>& effect : _enterEffects) {
        if (ParticleSystem* p = effect.Get()) p->Play();
    }
    // Activating the lit panel again skips this step, and a reference to a destroyed panel yields
    // null.
    if (BonusPanel* previous = bonus_panel::s_lit.Get(); previous && previous != this) previous->SetLight(false);
    bonus_panel::s_lit = Ref<BonusPanel>(this);
    SetLight(true);
}

bool BonusPanel::IsLit() const { return bonus_panel::s_lit.Get() == this; }

void BonusPanel::SetLight(bool on) {
    for (const Ref<MeshRenderer>& ref : _lightRenderers) {
        // Black emission adds nothing, which turns the glow off.
        if (MeshRenderer* renderer = ref.Get()) renderer->GetMaterial().SetEmission(on ? _litEmission : colors::kBlack);
    }
}

void BonusPanel::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::PlayerReachGoal) return;
    // An equal phase keeps the panel: with the character at phase 2, the ×3 panel stays and the ×4
    // panel, which needs phase 3, goes.
    if (CharacterPopularity::CurrentPopularityPhase < _requirePopularityPhase) GetNode().SetActive(false);
}

} // namespace encore
