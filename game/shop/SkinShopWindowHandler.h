// The skin shop window: character and guitar skins by rarity tab, laid out as pages of cells in
// a scroll-snap list over a 3D preview. The player selects an unlocked skin, or unlocks a random
// locked guitar skin of the current rarity for that rarity's price. Unlocks and selections are
// written into the saved record at once; closing the shop raises SkinChanged. The home window's
// shop button opens it and its close button fades it out and the home window back in.
#pragma once

#include "engine/data/TemplateRef.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/config/SkinRarity.h"
#include "game/config/SkinType.h"
#include "game/core/AdsEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/ui/IWindowLifecycle.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace encore {

class Button;
class DataRegistry;
class Image;
class Node;
class RawImage;
class RectTransform;
class ScrollSnapList;
class SkinCell;
class SkinDisplay;
class StoredCoinArea;
class TextLabel;
class UIManager;

class SkinShopWindowHandler final : public Component, public IWindowLifecycle, public IEventSubscribable<AdsEventType> {
public:
    /// Height of the chosen rarity tab and of the others, canvas units.
    static constexpr float kChosenTabHeight = 110.0f;
    static constexpr float kOtherTabHeight = 80.0f;
    /// Alpha of the unlock button while it cannot be pressed.
    static constexpr float kDisabledUnlockAlpha = 0.4f;

    /// 0 shows the character skins, 1 the guitar skins (on the Common tab); other values do nothing.
    void OnClickSkinTypeButton(int skinTypeIndex);
    /// 0 Common, 1 Rare, 2 Epic; other values do nothing.
    void OnClickTabButton(int tabIndex);
    /// Selects the cell's skin.
    void OnClickSkinCell(SkinCell& clickedCell);
    /// Unlocks a random locked skin of the current type and tab, charges its price and selects it.
    void OnClickUnlockButton();
    /// Hides the shop and shows the home window again (kCloseFade each).
    void OnClickCloseButton();
    /// Fade of the shop and the home window when the shop closes, seconds.
    static constexpr float kCloseFade = 0.3f;
    /// The rewarded-coin offer is not part of this build: both do nothing.
    void OnClickCoinRewardButton() {}
    void RefreshRewardedButtonEnabled() {}
    /// Ends at once.
    Routine GetBonusCoin();

    /// Marks the cell of `index` selected (and no other), saves it as the current skin of the
    /// current type and tab, and raises SkinChanged.
    void SelectSkin(int index);
    /// Rebuilds the pages and cells for (skinType, rarity).
    void SetupScrollSnap(SkinType skinType, SkinRarity rarity);
    /// Removes every page (and its cells) and empties the page and cell lists.
    void ResetScrollSnap();
    /// Hides the unlock button for character skins; otherwise shows the price and enables the
    /// button only when the player can pay and a skin of the tab is still locked.
    void RefreshUnlockButtonState();

    void WindowWillAppear() override;
    void WindowDidAppear() override {}
    void WindowWillDisappear() override;
    void WindowDidDisappear() override;

    /// Advertising events are heard and ignored.
    void OnTriggerEvent(AdsEventType) override {}

    /// Current skin type as an integer, -1 before the window first appears.
    int CurrentSkinTypeIndex() const { return _currentSkinTypeIndex; }
    /// Current rarity tab as an integer, -1 before the window first appears.
    int CurrentTabIndex() const { return _currentTabIndex; }
    /// The current page nodes, in page order.
    const std::vector<Ref<Node>>& SkinPages() const { return _skinPages; }
    /// The current cell nodes, in skin index order.
    const std::vector<Ref<Node>>& SkinCells() const { return _skinCells; }
    int CellCountPerPage() const { return _cellCountPerPage; }

    std::string_view TypeName() const override { return "SkinShopWindowHandler"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    SkinType CurrentType() const { return static_cast<SkinType>(_currentSkinTypeIndex); }
    SkinRarity CurrentRarity() const { return static_cast<SkinRarity>(_currentTabIndex); }
    bool HasCurrentPair() const { return _currentSkinTypeIndex >= 0 && _currentTabIndex >= 0; }
    SkinCell* CellAt(std::size_t i) const;
    void BindClick(Button* button, int argument, void (SkinShopWindowHandler::*operation)(int));

    std::int32_t _cellCountPerPage = 9;
    Ref<StoredCoinArea> _storedCoinArea;
    Ref<RawImage> _skinDisplayRawImage;
    Ref<Image> _charSkinButtonImage;
    Ref<Image> _barbellSkinButtonImage;
    Ref<RectTransform> _commonTabButton;
    Ref<RectTransform> _rareTabButton;
    Ref<RectTransform> _epicTabButton;
    Ref<Node> _commonBackground;
    Ref<Node> _rareBackground;
    Ref<Node> _epicBackground;
    Ref<ScrollSnapList> _scrollSnap;
    Ref<Button> _unlockButton;
    Ref<TextLabel> _unlockCostText;
    Ref<Button> _closeButton;
    TemplateRef _cellGridTemplate;
    TemplateRef _cellTemplate;
    Ref<SkinDisplay> _skinDisplay;
    std::vector<Ref<Node>> _skinPages;
    std::vector<Ref<Node>> _skinCells;
    int _currentSkinTypeIndex = -1;
    int _currentTabIndex = -1;
    Ref<UIManager> _uiManager;
};

} // namespace encore
