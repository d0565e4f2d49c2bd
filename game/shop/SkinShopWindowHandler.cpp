/*
 * Runs the skin shop from two numbers, the current skin type and the current rarity tab. Choosing
 * a type resets the tab to Common; choosing a tab rebuilds the pages and cells and then refreshes
 * the unlock button. Selecting a cell and buying a random skin both end in SelectSkin, which
 * writes the saved record, updates the preview and raises SkinChanged. Both numbers start at -1
 * and are set when the window first appears, so methods that need them return early until then.
 * Position i in _skinCells stands for skin index i of the current tab.
 */
#include "game/shop/SkinShopWindowHandler.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnapList.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/GameSounds.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/core/Logger.h"
#include "game/core/TagName.h"
#include "game/device/Vibration.h"
#include "game/shop/SkinCell.h"
#include "game/shop/SkinDisplay.h"
#include "game/shop/SkinRecord.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/StoredCoinArea.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiTweens.h"

#include <algorithm>
#include <string>

namespace encore {

namespace {

// Shared by the type buttons, the tab heights and the preview's focus, so that a switch moves as
// one.
constexpr float kSwitchSeconds = 0.2f;

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// Tweens the height of a rectangle (its size delta's Y: tab rectangles have point anchors),
// keeping the width.
void TweenHeight(RectTransform& rect, float to, float duration) {
    // The tween can outlive the rectangle, so it holds a Ref and checks it at each use: reading
    // then gives 0 and writing does nothing.
    Ref<RectTransform> target(&rect);
    TweenTo<float>([target] { return target ? target->SizeDelta().y : 0.0f; },
                   [target](float h) {
                       // The width is read again at each step, so a width changed during the tween
                       // is kept.
                       if (RectTransform* r = target.Get()) r->SetSizeDelta({r->SizeDelta().x, h});
                   },
                   to, duration)
        .SetTarget(rect.GetNode());
}

} // namespace

void SkinShopWindowHandler::Register(DataRegistry& registry) {
    registry.Component<SkinShopWindowHandler>("SkinShopWindowHandler")
        .Field("_cellCountPerPage", &SkinShopWindowHandler::_cellCountPerPage)
        .Field("_storedCoinArea", &SkinShopWindowHandler::_storedCoinArea)
        .Field("_skinDisplayRawImage", &SkinShopWindowHandler::_skinDisplayRawImage)
        .Field("_charSkinButtonImage", &SkinShopWindowHandler::_charSkinButtonImage)
        .Field("_barbellSkinButtonImage", &SkinShopWindowHandler::_barbellSkinButtonImage)
        .Field("_commonTabButton", &SkinShopWindowHandler::_commonTabButton)
        .Field("_rareTabButton", &SkinShopWindowHandler::_rareTabButton)
        .Field("_epicTabButton", &SkinShopWindowHandler::_epicTabButton)
        .Field("_commonBackground", &SkinShopWindowHandler::_commonBackground)
        .Field("_rareBackground", &SkinShopWindowHandler::_rareBackground)
        .Field("_epicBackground", &SkinShopWindowHandler::_epicBackground)
        .Field("_scrollSnap", &SkinShopWindowHandler::_scrollSnap)
        .Field("_unlockButton", &SkinShopWindowHandler::_unlockButton)
        .Field("_unlockCostText", &SkinShopWindowHandler::_unlockCostText)
        .Field("_closeButton", &SkinShopWindowHandler::_closeButton)
        .Field("_cellGridTemplate", &SkinShopWindowHandler::_cellGridTemplate)
        .Field("_cellTemplate", &SkinShopWindowHandler::_cellTemplate)
        .Validate([](const SkinShopWindowHandler& h, Validation& v) {
            // The page layout divides by this count.
            if (h._cellCountPerPage < 1) {
                v.Error("_cellCountPerPage", "expected at least 1 cell per page, got " + std::to_string(h._cellCountPerPage));
            }
        });
}

void SkinShopWindowHandler::OnCreate() {
    InGameEvents::Subscribe(this);
    if (Node* display = Runtime::Get().FindWithTag(TagName::SkinDisplay)) _skinDisplay = display->GetComponent<SkinDisplay>();
    _uiManager = GetNode().GetComponentInParent<UIManager>();
    // The type buttons sit on the nodes of their images, the tab buttons on their rectangles.
    if (Image* image = _charSkinButtonImage.Get()) BindClick(image->GetNode().GetComponent<Button>(), 0, &SkinShopWindowHandler::OnClickSkinTypeButton);
    if (Image* image = _barbellSkinButtonImage.Get()) BindClick(image->GetNode().GetComponent<Button>(), 1, &SkinShopWindowHandler::OnClickSkinTypeButton);
    const Ref<RectTransform>* tabs[] = {&_commonTabButton, &_rareTabButton, &_epicTabButton};
    for (int i = 0; i < 3; ++i) {
        // Here i must match the SkinRarity values in the same way, for CurrentRarity().
        if (RectTransform* tab = tabs[i]->Get()) BindClick(tab->GetNode().GetComponent<Button>(), i, &SkinShopWindowHandler::OnClickTabButton);
    }
    BindButton(_unlockButton.Get(), *this, &SkinShopWindowHandler::OnClickUnlockButton);
    BindButton(_closeButton.Get(), *this, &SkinShopWindowHandler::OnClickCloseButton);
}

void SkinShopWindowHandler::OnDestroy() { InGameEvents::Dispose(this); }

// Adds a click listener that calls `operation` with a fixed argument. The handler is held by Ref
// and looked up at click time, so a click after it is gone does nothing. A missing button is
// skipped, which lets a layout leave one out.
void SkinShopWindowHandler::BindClick(Button* button, int argument, void (SkinShopWindowHandler::*operation)(int)) {
    if (!button) return;
    Ref<SkinShopWindowHandler> self(this);
    button->OnClick().Add([self, argument, operation] {
        if (SkinShopWindowHandler* h = self.Get()) (h->*operation)(argument);
    });
}

// The co_return is what makes this function a coroutine; without it the body would have to return
// a Routine itself.
Routine SkinShopWindowHandler::GetBonusCoin() { co_return; }

void SkinShopWindowHandler::WindowWillAppear() {
    if (StoredCoinArea* coins = _storedCoinArea.Get()) coins->Refresh();
    SkinDisplay* display = _skinDisplay.Get();
    if (RawImage* image = _skinDisplayRawImage.Get(); image && display) image->SetTexture(display->RenderTextureName());
    // The shop opens on the guitars' Common tab whatever was shown last. This call also gives both
    // indexes their first valid values, builds the cells and loads the preview, all before
    // rendering is switched on.
    OnClickSkinTypeButton(static_cast<int>(SkinType::Barbell));
    if (display) display->SetRender(true);
}

void SkinShopWindowHandler::WindowWillDisappear() { InGameEvents::Trigger(GameEventType::SkinChanged); }

// Rendering stops here and not in WindowWillDisappear, so the preview stays live while the window
// fades out.
void SkinShopWindowHandler::WindowDidDisappear() {
    if (SkinDisplay* display = _skinDisplay.Get()) display->SetRender(false);
}

void SkinShopWindowHandler::OnClickSkinTypeButton(int skinTypeIndex) {
    if (skinTypeIndex != 0 && skinTypeIndex != 1) return;
    const Ref<Image>* buttons[] = {&_charSkinButtonImage, &_barbellSkinButtonImage};
    for (int i = 0; i < 2; ++i) {
        Image* image = buttons[i]->Get();
        if (!image) continue;
        const bool chosen = i == skinTypeIndex;
        TweenScale(image->GetNode(), chosen ? 1.0f : 0.8f, kSwitchSeconds);
        TweenGraphicAlpha(*image, chosen ? 1.0f : 0.2f, kSwitchSeconds);
    }
    // Stored before the tab call below, which refuses to run while the type is negative and builds
    // its cells from CurrentType().
    _currentSkinTypeIndex = skinTypeIndex;
    // The tab goes to Common even when the type's current skin is of another rarity. The preview
    // then shows that skin while no cell in the tab is marked.
    OnClickTabButton(static_cast<int>(SkinRarity::Common));
    // The preview shows the type's current skin.
    SkinDisplay* display = _skinDisplay.Get();
    SaveDataManager* save = SaveDataManager::Instance();
    if (display && save) {
        display->ShowSkin(CurrentType(), CurrentSkinRarity(save->Data(), CurrentType()), CurrentSkinIndex(save->Data(), CurrentType()));
        display->SetFocus(CurrentType(), kSwitchSeconds);
    }
}

// Switches the rarity tab: adjusts heights and backgrounds, then rebuilds the list for the current
// type. It needs a type to have been chosen first, and does nothing otherwise.
void SkinShopWindowHandler::OnClickTabButton(int tabIndex) {
    if (tabIndex < 0 || tabIndex > 2 || _currentSkinTypeIndex < 0) return;
    const Ref<RectTransform>* tabs[] = {&_commonTabButton, &_rareTabButton, &_epicTabButton};
    const Ref<Node>* backgrounds[] = {&_commonBackground, &_rareBackground, &_epicBackground};
    for (int i = 0; i < 3; ++i) {
        const bool chosen = i == tabIndex;
        if (RectTransform* tab = tabs[i]->Get()) {
            TweenHeight(*tab, chosen ? kChosenTabHeight : kOtherTabHeight, kSwitchSeconds);
            // The chosen tab's own button is switched off, so pressing it again cannot rebuild the
            // same list.
            if (Button* button = tab->GetNode().GetComponent<Button>()) button->SetInteractable(!chosen);
        }
        if (Node* background = backgrounds[i]->Get()) background->SetActive(chosen);
    }
    // Stored before the calls below: SetupScrollSnap compares the saved rarity with it to mark the
    // selected cell, and the unlock button takes its price from it.
    _currentTabIndex = tabIndex;
    SetupScrollSnap(CurrentType(), CurrentRarity());
    RefreshUnlockButtonState();
}

void SkinShopWindowHandler::ResetScrollSnap() {
    if (ScrollSnapList* list = _scrollSnap.Get()) {
        // The count is taken once, before the loop. Asked again after each removal it would shrink
        // while i grows, and with 4 pages the loop would stop after 2.
        const int pages = list->PageCount();
        for (int i = 0; i < pages; ++i) list->RemovePageAtFront();
    }
    _skinPages.clear();
    _skinCells.clear();
}

// Empties the list, adds the pages, then fills them with one cell per skin. Callers set
// _currentTabIndex to match `rarity` first, because the selected cell is found through that field.
void SkinShopWindowHandler::SetupScrollSnap(SkinType skinType, SkinRarity rarity) {
    Logger::Info(std::string(ToString(skinType)) + ", " + std::string(ToString(rarity)));
    ResetScrollSnap();
    ScrollSnapList* list = _scrollSnap.Get();
    SaveDataManager* save = SaveDataManager::Instance();
    // Checked after the reset, so without a list or a saved record the old cells are gone and none
    // replace them.
    if (!list || !save) return;
    SaveData& data = save->Data();
    const std::vector<SkinInfo>& skins = GameSetting::Skin().Skins(skinType, rarity);
    const std::vector<int>& unlocked = UnlockedSkins(data, skinType, rarity);
    TemplateLibrary& templates = Runtime::Get().GetService<DataService>().Templates();
    // A count below 1 is refused when the window is loaded; a handler made in code reads it as 1.
    const int perPage = std::max<int>(_cellCountPerPage, 1);
    const int count = static_cast<int>(skins.size());

    // An empty list still gets one (empty) page: (0 - 1) / n truncates to 0.
    const int pageCount = (count - 1) / perPage + 1;
    // With 9 cells per page, 9 skins give (9 - 1) / 9 + 1 = 1 page and 10 skins give 2.
    for (int p = 0; p < pageCount; ++p) {
        Node* page = templates.Instantiate(_cellGridTemplate, list->Content());
        // Leaving here means no cells are made, so _skinCells stays empty and nothing can be
        // unlocked from this tab.
        if (!page) return;
        list->AddPage(*page);
        // The list was emptied above, so page p is the one just added.
        Node* added = list->Page(p);
        _skinPages.emplace_back(added);
        if (added) {
            Vec3 position = added->LocalPosition();
            position.z = 0.0f;
            added->SetLocalPosition(position);
        }
    }

    // An index repeats across rarities: skin 2 exists in each tab with at least three skins. The
    // saved index may therefore mark a cell only in the tab of the saved rarity.
    const bool selectedTab = static_cast<int>(CurrentSkinRarity(data, skinType)) == _currentTabIndex;
    const int selectedIndex = CurrentSkinIndex(data, skinType);
    for (int i = 0; i < count; ++i) {
        // Integer division fills the pages in order: at 9 per page, skins 0 to 8 go to page 0 and
        // skin 9 starts page 1.
        Node* page = _skinPages[static_cast<std::size_t>(i / perPage)].Get();
        Node* cellNode = templates.Instantiate(_cellTemplate, page);
        // Building stops instead of skipping the skin. A gap would shift later cells, and position
        // i in _skinCells would no longer be skin i.
        if (!cellNode) return;
        SkinCell* cell = cellNode->GetComponentInChildren<SkinCell>(true);
        if (!cell) return;
        if (Button* button = cell->CellButton()) {
            Ref<SkinShopWindowHandler> self(this);
            // Both the handler and the cell are held by Ref, since a rebuild removes cells; a
            // click does nothing if either is gone.
            Ref<SkinCell> clicked(cell);
            button->OnClick().Add([self, clicked] {
                SkinShopWindowHandler* h = self.Get();
                if (SkinCell* c = clicked.Get(); h && c) h->OnClickSkinCell(*c);
            });
        }
        cell->SetSkinIndex(i);
        cellNode->SetLocalScale(Vec3{1.0f});
        Vec3 position = cellNode->LocalPosition();
        position.z = 0.0f;
        cellNode->SetLocalPosition(position);
        if (Contains(unlocked, i)) {
            cell->Unlock(skins[static_cast<std::size_t>(i)].SquareImage(), false);
        } else {
            cell->Lock();
        }
        if (selectedTab && selectedIndex == i) cell->SetSelected(true);
        _skinCells.emplace_back(cellNode);
    }
}

// Gives null for a position past the end as well as for a node that no longer exists, so callers
// need only one check.
SkinCell* SkinShopWindowHandler::CellAt(std::size_t i) const {
    Node* node = i < _skinCells.size() ? _skinCells[i].Get() : nullptr;
    return node ? node->GetComponentInChildren<SkinCell>(true) : nullptr;
}

// Depends on the type, the tab, the coin balance and the unlocked list, so it is called again
// after a tab change and after a purchase.
void SkinShopWindowHandler::RefreshUnlockButtonState() {
    Button* button = _unlockButton.Get();
    if (!button || !HasCurrentPair()) return;
    // Character skins are not sold here, so the button is hidden and no price is worked out.
    if (CurrentType() == SkinType::Char) {
        button->GetNode().SetActive(false);
        return;
    }
    button->GetNode().SetActive(true);
    const SkinSetting& settings = GameSetting::Skin();
    const int cost = settings.UnlockCost(CurrentRarity());
    if (TextLabel* text = _unlockCostText.Get()) text->SetText(std::to_string(cost));
    // Stays false when there is no saved record, which leaves the button visible but dimmed.
    bool enabled = false;
    if (SaveDataManager* save = SaveDataManager::Instance()) {
        SaveData& data = save->Data();
        const std::vector<int>& unlocked = UnlockedSkins(data, CurrentType(), CurrentRarity());
        const int count = static_cast<int>(settings.Skins(CurrentType(), CurrentRarity()).size());
        // Some skin of the tab is still locked (a saved list with repeats or stale positions
        // must not keep the button lit when every skin is owned).
        bool anyLocked = false;
        // Each index is looked up instead of comparing sizes. With 3 skins and a saved list of 0,
        // 0, 7 the sizes match, yet skins 1 and 2 are still locked.
        for (int i = 0; i < count && !anyLocked; ++i) anyLocked = !Contains(unlocked, i);
        // A balance equal to the price is enough.
        enabled = data.StoredCoin >= cost && anyLocked;
    }
    button->SetInteractable(enabled);
    if (GroupFader* fader = button->GetNode().GetComponent<GroupFader>()) fader->SetAlpha(enabled ? 1.0f : kDisabledUnlockAlpha);
}

void SkinShopWindowHandler::OnClickSkinCell(SkinCell& clickedCell) { SelectSkin(clickedCell.SkinIndex()); }

void SkinShopWindowHandler::SelectSkin(int index) {
    if (!HasCurrentPair()) return;
    for (std::size_t i = 0; i < _skinCells.size(); ++i) {
        SkinCell* cell = CellAt(i);
        if (!cell) continue;
        // Cells are matched by their skin index. Those already unselected are left alone, so only
        // the previously marked cell is cleared.
        if (cell->SkinIndex() == index) {
            cell->SetSelected(true);
        } else if (cell->Selected()) {
            cell->SetSelected(false);
        }
    }
    if (SaveDataManager* save = SaveDataManager::Instance()) {
        SaveData& data = save->Data();
        // Index and rarity are saved as a pair, and before SkinChanged is raised, so a listener
        // that reads the record finds the new skin.
        CurrentSkinIndex(data, CurrentType()) = index;
        CurrentSkinRarity(data, CurrentType()) = CurrentRarity();
    }
    if (SkinDisplay* display = _skinDisplay.Get()) display->ShowSkin(CurrentType(), CurrentRarity(), index);
    InGameEvents::Trigger(GameEventType::SkinChanged);
}

// Checks the record, the price and the candidates before it changes anything, so an early return
// leaves coins and skins as they were. After that it unlocks, selects, charges and refreshes, in
// that order.
void SkinShopWindowHandler::OnClickUnlockButton() {
    SaveDataManager* save = SaveDataManager::Instance();
    if (!save || !HasCurrentPair()) return;
    SaveData& data = save->Data();
    std::vector<int>& unlocked = UnlockedSkins(data, CurrentType(), CurrentRarity());
    const std::vector<SkinInfo>& skins = GameSetting::Skin().Skins(CurrentType(), CurrentRarity());
    const int price = GameSetting::Skin().UnlockCost(CurrentRarity());
    // The button is pressable only when the player can pay; a call that cannot pay changes
    // nothing, so the balance never goes below zero.
    if (data.StoredCoin < price) return;

    std::vector<int> candidates;
    // Limited to skins that have a cell, so if building stopped early, a skin the player cannot
    // see is not sold.
    const int cells = static_cast<int>(std::min(_skinCells.size(), skins.size()));
    for (int i = 0; i < cells; ++i) {
        if (!Contains(unlocked, i)) candidates.push_back(i);
    }
    // With everything owned there is nothing to sell, and the draw below needs at least one entry.
    if (candidates.empty()) return;
    // The draw is a position in `candidates`, not a skin index. With skins 0 and 2 owned out of 4,
    // the candidates are 1 and 3, and drawing position 1 gives skin 3. An owned skin can never
    // come up.
    const int picked = candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];

    unlocked.push_back(picked);
    if (SkinCell* cell = CellAt(static_cast<std::size_t>(picked))) cell->Unlock(skins[static_cast<std::size_t>(picked)].SquareImage(), true);
    SelectSkin(picked);
    // Charged before the two refreshes below, which must work from the new balance.
    data.StoredCoin -= price;
    GameSounds::Play(SoundEffect::Purchase);
    if (StoredCoinArea* coins = _storedCoinArea.Get()) coins->Refresh();
    // The purchase may have taken the last locked skin or left too few coins for another: 500
    // coins at a price of 300 leave 200, and the button dims.
    RefreshUnlockButtonState();
    Vibration::Play(HapticFeedback::MediumImpact);
}

// Both fades are given the same length and no delay, so the home window comes in as the shop goes
// out. Without a manager neither window changes.
void SkinShopWindowHandler::OnClickCloseButton() {
    UIManager* manager = _uiManager.Get();
    if (!manager) return;
    manager->SetWindowVisible(WindowType::SkinShop, false, kCloseFade, 0.0f);
    manager->SetWindowVisible(WindowType::Home, true, kCloseFade, 0.0f);
}

} // namespace encore
