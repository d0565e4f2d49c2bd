#include "game/ui/PlayingWindowHandler.h"

#include "game/ui/StackPointText.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/TemplatePool.h"
#include "engine/platform/Localization.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiScreen.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/IStackPointText.h"
#include "game/ui/MainSceneReload.h"
#include "game/ui/StackPointText.h"
#include "game/ui/StoredCoinArea.h"
#include "game/ui/UiTweens.h"

#include <algorithm>
#include <string>

namespace encore {

namespace {

// Components are in w, x, y, z order, which makes this the identity rotation.
const Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// The point of `parent`'s rectangle (its own space, origin at its pivot) that a child's anchors
// refer to; the child's anchored position is measured from there.
Vec2 AnchorReference(const RectTransform& parent, const RectTransform& child) {
    // Only the minimum anchor is read, so this suits children whose two anchors coincide. With x =
    // -540 and width 1080, an anchor of 0.5 gives 0 and an anchor of 1 gives 540.
    const Rect& r = parent.LocalRect();
    const Vec2 anchor = child.AnchorMin();
    return {r.x + r.width * anchor.x, r.y + r.height * anchor.y};
}

// A point of one rectangle's space carried into another's through the root canvas's space.
Vec2 ToRectSpace(const RectTransform& from, Vec2 local, const RectTransform& to) {
    // Both rectangles must belong to the same root canvas, or the shared middle space means
    // nothing.
    const Vec4 root = from.RootFromLocal() * Vec4{local.x, local.y, 0.0f, 1.0f};
    const Vec4 p = glm::inverse(to.RootFromLocal()) * root;
    return {p.x, p.y};
}

} // namespace

void PlayingWindowHandler::Register(DataRegistry& registry) {
    registry.Component<PlayingWindowHandler>("PlayingWindowHandler")
        .Field("_nowLevelText", &PlayingWindowHandler::_nowLevelText)
        .Field("_storedCoinArea", &PlayingWindowHandler::_storedCoinArea)
        .Field("_gainPointTextTemplate", &PlayingWindowHandler::_gainPointTextTemplate)
        .Field("_losePointTextTemplate", &PlayingWindowHandler::_losePointTextTemplate)
        .Field("_coinCorrectImageTemplate", &PlayingWindowHandler::_coinCorrectImageTemplate)
        .Field("_reloadButton", &PlayingWindowHandler::_reloadButton);
}

void PlayingWindowHandler::OnCreate() {
    InGameEvents::Subscribe(this);
    if (Canvas* canvas = GetNode().GetComponentInParent<Canvas>()) _canvasRect = canvas->GetNode().GetComponent<RectTransform>();
    _mainCam = Camera::Main();
    _uiCam = Runtime::Get().FindWithTag(TagName::UICamera);
    _safeArea = GetNode().Child(0);
    if (TextLabel* caption = _nowLevelText.Get()) caption->SetText("");
    BindButton(_reloadButton.Get(), *this, &PlayingWindowHandler::OnClickReloadButton);
    // The window is built anew for every run, and its pooled pop-ups with it: a few of each are
    // built here so that a running frame builds none.
    TemplatePool& pool = Runtime::Get().GetService<TemplatePool>();
    for (const TemplateRef* popup : {&_gainPointTextTemplate, &_losePointTextTemplate, &_coinCorrectImageTemplate}) {
        pool.Warm(*popup, kReadyPopups);
    }
    // Spawned pop-ups are parented under the pop-up parent: it has room for every ready one.
    if (Node* parent = PopupParent()) parent->ReserveChildren(parent->ChildCount() + 4 * kReadyPopups);
    _flyingGains.reserve(2 * kReadyPopups);
    _flyingLosses.reserve(2 * kReadyPopups);
}

void PlayingWindowHandler::OnDestroy() { InGameEvents::Dispose(this); }

void PlayingWindowHandler::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::StageLoaded:
        if (TextLabel* caption = _nowLevelText.Get()) {
            // Without a save manager the caption shows level 1.
            const int level = SaveDataManager::Instance() ? SaveDataManager::Instance()->Data().LevelNumber() : 1;
            caption->SetText(Runtime::Get().GetService<Localization>().Translate("Generic/Level") + " " + std::to_string(level));
        }
        break;
    case GameEventType::PlayerSpawned:
        // Until these are found, ShowStackPointUI starts its pop-ups from a base position of zero.
        _gainPointUIPos = Runtime::Get().FindWithTag(TagName::GainPointUIPos);
        _losePointUIPos = Runtime::Get().FindWithTag(TagName::LosePointUIPos);
        break;
    case GameEventType::CoinPicked:
        if (StoredCoinArea* coins = _storedCoinArea.Get()) {
            // A pickup steps the shown number by one, while the upgrades below reread the balance
            // through Refresh.
            coins->Increment(1);
            coins->RippleIcon();
        }
        break;
    case GameEventType::DefaultWeightUpgraded:
    case GameEventType::HorizontalMoveSpeedUpgraded:
        if (StoredCoinArea* coins = _storedCoinArea.Get()) coins->Refresh();
        break;
    default: break;
    }
}

Node* PlayingWindowHandler::PopupParent() const {
    if (GameSetting::General().IsCreative()) return &GetNode();
    Node* safeArea = _safeArea.Get();
    return safeArea ? safeArea : &GetNode();
}

Vec2 PlayingWindowHandler::WorldToCanvasPoint(const Vec3& world) const {
    Camera* camera = _mainCam.Get();
    RectTransform* canvas = _canvasRect.Get();
    // Zero stands for "no camera or canvas" here, and callers cannot tell it from a real point.
    if (!camera || !canvas) return Vec2{0.0f};
    // The same size goes into the projection and the conversion back, so both work in the same
    // pixel space.
    const Vec2 screenSize = Runtime::Get().GetService<UiScreen>().Size();
    const Vec3 screen = camera->WorldToScreenPoint(world, screenSize);
    Vec2 local{0.0f};
    canvas->ScreenToLocal(Vec2{screen.x, screen.y}, screenSize, local);
    return local;
}

void PlayingWindowHandler::ShowStackPointUI(int point, bool isGain) {
    std::vector<Ref<StackPointText>>& flying = isGain ? _flyingGains : _flyingLosses;
    // Finished pop-ups have to leave the list before Spawn, which may hand one out again; its old
    // entry would then count as flying and the same pop-up would be listed twice.
    std::erase_if(flying, [](const Ref<StackPointText>& p) { return !p || !p->IsShowing(); });
    if (!isGain) {
        // The comparison is with the amount of the previous loss, not with a merged total. For
        // losses of 5, 5, 3, 5 the second is offered to the flying pop-up, while the 3 and the
        // last 5 get their own. If Merge refuses, a new pop-up is made as well.
        const bool repeated = !flying.empty() && point == _lastLossPoint;
        _lastLossPoint = point;
        if (repeated && flying.back()->Merge(point)) return;
    }
    const TemplateRef& templ = isGain ? _gainPointTextTemplate : _losePointTextTemplate;
    Node* parent = PopupParent();
    // Pop-ups switch themselves off when done: the pool hands out a finished one again.
    Node* popup = Runtime::Get().GetService<TemplatePool>().Spawn(templ, parent);
    if (!popup) return;
    // A reused pop-up may still carry the placement of its last flight.
    popup->SetLocalPositionAndRotation(Vec3{0.0f}, kNoRotation);
    Vec2 basePos{0.0f};
    if (Node* anchor = (isGain ? _gainPointUIPos : _losePointUIPos).Get()) {
        basePos = WorldToCanvasPoint(anchor->Position());
        // The canvas point measured from where the pop-up's anchors sit in its parent.
        RectTransform* canvas = _canvasRect.Get();
        RectTransform* parentRect = parent->GetComponent<RectTransform>();
        RectTransform* popupRect = popup->GetComponent<RectTransform>();
        if (canvas && parentRect && popupRect) {
            // If one of the rectangles is missing, the position stays in canvas space.
            basePos = ToRectSpace(*canvas, basePos, *parentRect) - AnchorReference(*parentRect, *popupRect);
        }
    }
    // Gains fly up and losses down: a pop-up shown while others of its kind still fly starts a
    // step beyond where the last of them is now.
    if (!flying.empty()) {
        if (const auto* last = flying.back()->GetNode().GetComponent<RectTransform>()) {
            const float beyond = last->AnchoredPosition().y + (isGain ? kPopupStackStep : -kPopupStackStep);
            // If the last gain is at y = 100, the new one starts no lower than 100 plus the step,
            // and keeps its own base when that is already higher. Losses mirror this downwards.
            basePos.y = isGain ? std::max(basePos.y, beyond) : std::min(basePos.y, beyond);
        }
    }
    if (IStackPointText* text = popup->GetComponent<IStackPointText>()) text->Animate(point, basePos);
    // Added last, so that back() above still meant the previous pop-up. One without this component
    // is shown but takes no part in stacking or merging.
    if (auto* shown = popup->GetComponent<StackPointText>()) flying.emplace_back(shown);
}

void PlayingWindowHandler::ShowCoinCorrectUI(const Vec3& coinWorldPos) {
    Node* parent = PopupParent();
    // The image goes back to the pool when it arrives; the next coin reuses it.
    Node* image = Runtime::Get().GetService<TemplatePool>().Spawn(_coinCorrectImageTemplate, parent);
    if (!image) return;
    image->SetLocalPositionAndRotation(Vec3{0.0f}, kNoRotation);
    RectTransform* rect = image->GetComponent<RectTransform>();
    RectTransform* parentRect = parent->GetComponent<RectTransform>();
    RectTransform* canvas = _canvasRect.Get();
    Vec2 start = WorldToCanvasPoint(coinWorldPos);
    // With no coin icon to aim for, the end stays at the start and the image only shrinks in
    // place.
    Vec2 end = start;
    if (rect && parentRect && canvas) {
        // Start and end are both measured from this reference, since anchored positions count from
        // the anchors.
        const Vec2 reference = AnchorReference(*parentRect, *rect);
        start = ToRectSpace(*canvas, start, *parentRect) - reference;
        end = start;
        // The coin icon's pivot in the parent's space: the image flies there.
        if (StoredCoinArea* coins = _storedCoinArea.Get()) {
            if (RectTransform* icon = coins->CoinImageRect()) end = ToRectSpace(*icon, Vec2{0.0f}, *parentRect) - reference;
        }
        rect->SetAnchoredPosition(start);
    }
    // Set each time, because a reused image ended its last flight at scale 1. It shrinks over the
    // same 0.8 s as the flight.
    image->SetLocalScale(Vec3{1.4f});
    TweenScale(*image, 1.0f, 0.8f).SetEase(Ease::Linear);
    if (!rect) return;
    // The node may be gone by the time the flight ends, so the callback holds a reference it can
    // check, not a raw pointer.
    Ref<Node> self(image);
    TweenAnchoredPos(*rect, end, 0.8f).SetEase(Ease::InCubic).OnComplete([self] {
        if (Node* n = self.Get()) Runtime::Get().GetService<TemplatePool>().Release(*n);
    });
}

void PlayingWindowHandler::OnClickReloadButton() { ReloadMainScene(); }

} // namespace encore
