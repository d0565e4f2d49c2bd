#include "game/finale/BonusPanel.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "game/audio/GameSounds.h"
#include "game/character/CharacterPopularity.h"
#include "game/core/InGameEvents.h"

namespace encore {

void BonusPanel::Register(DataRegistry& r) {
    r.Component<BonusPanel>("BonusPanel")
        .Field("_requirePopularityPhase", &BonusPanel::_requirePopularityPhase)
        .Field("_enterEffects", &BonusPanel::_enterEffects);
}

void BonusPanel::OnCreate() { InGameEvents::Subscribe(this); }
void BonusPanel::OnDestroy() { InGameEvents::Dispose(this); }

void BonusPanel::ActivatePanel() {
    // ×1 … ×5 climb a whole tone each.
    GameSounds::Play(SoundEffect::BonusPanel, GameSounds::BonusPanelPitch(CoinMultiplier() - 1));
    for (const Ref<ParticleSystem>& effect : _enterEffects) {
        if (ParticleSystem* p = effect.Get()) p->Play();
    }
}

void BonusPanel::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::PlayerReachGoal) return;
    if (CharacterPopularity::CurrentPopularityPhase < _requirePopularityPhase) GetNode().SetActive(false);
}

} // namespace encore
