/*
 * Drives the level bar from in-game events. StageLoaded writes the two level numbers,
 * PlayerSpawned looks up the player and goal nodes and fixes the starting distance, and updates
 * then rescale the fill until PlayerReachGoal stops them. Before a spawn has supplied the player
 * node, OnUpdate does nothing.
 */
#include "game/ui/StageProgressArea.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"

#include <limits>
#include <string>

namespace encore {

namespace {

float SquaredDistance(const Node& a, const Node& b) {
    const Vec3 d = a.Position() - b.Position();
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

void StageProgressArea::Register(DataRegistry& registry) {
    registry.Component<StageProgressArea>("StageProgressArea")
        .Field("_nowLevelText", &StageProgressArea::_nowLevelText)
        .Field("_nextLevelText", &StageProgressArea::_nextLevelText)
        .Field("_progressBarImage", &StageProgressArea::_progressBarImage);
}

float StageProgressArea::Progress(float goalDistanceSquared, float currentDistanceSquared) {
    if (goalDistanceSquared == 0.0f) return 0.0f;
    // Squared distances make the fill run ahead of the distance walked: spawned 10 away and now 5
    // away gives (100 - 25) / 100 = 0.75. Moving back to 20 away gives -3.
    return (goalDistanceSquared - currentDistanceSquared) / goalDistanceSquared;
}

void StageProgressArea::OnCreate() {
    InGameEvents::Subscribe(this);
    if (TextLabel* now = _nowLevelText.Get()) now->SetText("");
    if (TextLabel* next = _nextLevelText.Get()) next->SetText("");
}

// Pairs with the subscription in OnCreate, so that events stop reaching a destroyed component.
void StageProgressArea::OnDestroy() { InGameEvents::Dispose(this); }

void StageProgressArea::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::StageLoaded: {
        const int level = SaveDataManager::Instance() ? SaveDataManager::Instance()->Data().LevelNumber() : 1;
        // At the largest int the next level repeats the current one, as adding 1 would overflow.
        const int following = level < std::numeric_limits<int>::max() ? level + 1 : level;
        if (TextLabel* now = _nowLevelText.Get()) now->SetText(std::to_string(level));
        if (TextLabel* next = _nextLevelText.Get()) next->SetText(std::to_string(following));
        break;
    }
    case GameEventType::PlayerSpawned:
        _goalLineTransform = Runtime::Get().FindWithTag(TagName::GoalLine);
        _playerTransform = Runtime::Get().FindWithTag(TagName::Player);
        // Measured only at a spawn and kept as the fixed base of the ratio. If either node is not
        // found, the former base stays.
        if (_goalLineTransform && _playerTransform) _goalDistance = SquaredDistance(*_playerTransform, *_goalLineTransform);
        SetProgress();
        break;
    // The bar keeps its last fill; a further PlayerSpawned would still redraw it once, because
    // that case calls SetProgress directly.
    case GameEventType::PlayerReachGoal: _shouldUpdateProgress = false; break;
    default: break;
    }
}

void StageProgressArea::OnUpdate() {
    if (_playerTransform && _shouldUpdateProgress) SetProgress();
}

void StageProgressArea::SetProgress() {
    Node* player = _playerTransform.Get();
    Node* goal = _goalLineTransform.Get();
    Image* bar = _progressBarImage.Get();
    if (!player || !goal || !bar) return;
    Node& node = bar->GetNode();
    Vec3 scale = node.LocalScale();
    scale.x = Progress(_goalDistance, SquaredDistance(*player, *goal));
    node.SetLocalScale(scale);
}

} // namespace encore
