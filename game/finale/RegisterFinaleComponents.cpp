/*
 * Makes the finale's types known to the data registry through one call that fans out to the
 * Register method of each type. The two enumerations go in first, then the stage-dive movement,
 * the goal and stage pieces, the fans and the effects. A new finale type needs its own line here,
 * since nothing in this function discovers types by itself.
 */
#include "game/finale/RegisterFinaleComponents.h"

#include "engine/data/DataRegistry.h"
#include "game/character/EndGameType.h"
#include "game/character/PopularityPhase.h"
#include "game/finale/BonusPanel.h"
#include "game/finale/CharacterMoveDiveEndGame.h"
#include "game/finale/CoinMultiplierGauge.h"
#include "game/finale/GoalArea.h"
#include "game/finale/GoalLine.h"
#include "game/finale/GoalStage.h"
#include "game/finale/RandomFrameStageFanAnimation.h"
#include "game/finale/RandomIntBehaviour.h"
#include "game/finale/StageCheckPoint.h"
#include "game/finale/StageDoor.h"
#include "game/finale/StageFan.h"
#include "game/finale/StageFanGroup.h"
#include "game/finale/StageFanPool.h"
#include "game/finale/StageFansManager.h"
#include "game/finale/StageLightBeam.h"
#include "game/finale/StageLiveDisplay.h"
#include "game/finale/StageSparkCannon.h"
#include "game/finale/StageSpeaker.h"

namespace encore {

void RegisterFinaleComponents(DataRegistry& r) {
    r.Enum<EndGameType>("EndGameType", {{"StageDive", EndGameType::StageDive}});
    // These strings are the phase names the registry knows, used by fields such as StageFanGroup's
    // _fanPhase. Keep them in step with the data when an enumerator is renamed.
    r.Enum<PopularityPhase>("PopularityPhase", {{"Unknown", PopularityPhase::Unknown},
                                                {"Obscure", PopularityPhase::Obscure},
                                                {"Known", PopularityPhase::Known},
                                                {"Famous", PopularityPhase::Famous},
                                                {"Rockstar", PopularityPhase::Rockstar}});
    // The stage-dive movement: a component of the character's node that runs the finale.
    CharacterMoveDiveEndGame::Register(r);
    GoalLine::Register(r);
    GoalArea::Register(r);
    GoalStage::Register(r);
    StageDoor::Register(r);
    StageCheckPoint::Register(r);
    BonusPanel::Register(r);
    CoinMultiplierGauge::Register(r);
    StageFanPool::Register(r);
    StageFanGroup::Register(r);
    StageFansManager::Register(r);
    StageFan::Register(r);
    RandomFrameStageFanAnimation::Register(r);
    // This one is no component: it registers as a StateMachineBehaviour and is attached to an
    // animation state, not to a node.
    RandomIntBehaviour::Register(r);
    StageLightBeam::Register(r);
    StageSpeaker::Register(r);
    StageSparkCannon::Register(r);
    StageLiveDisplay::Register(r);
}

} // namespace encore
