/*
 * Switches a shop cell between its locked and unlocked state and draws its selection border. Lock
 * and Unlock change the picture and the button together, while SetSelected touches only the
 * border, so selection does not depend on the lock. Image and button are each optional: a missing
 * one is skipped and the rest still applies.
 */
#include "game/shop/SkinCell.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace encore {

void SkinCell::Register(DataRegistry& registry) {
    registry.Component<SkinCell>("SkinCell")
        .Field("_cellDetailImage", &SkinCell::_cellDetailImage)
        .Field("_selectedBorder", &SkinCell::_selectedBorder)
        .Field("_lockedImage", &SkinCell::_lockedImage);
}

void SkinCell::OnCreate() {
    // Takes the stored flag rather than a fixed false, so border and Selected() agree from the
    // start.
    if (Image* border = _selectedBorder.Get()) border->SetEnabled(_selected);
}

Button* SkinCell::CellButton() const { return GetNode().GetComponentInChildren<Button>(true); }

void SkinCell::Unlock(const SpriteRef& skinImage, bool /*needEffect*/) {
    if (Image* detail = _cellDetailImage.Get()) detail->SetSprite(skinImage.name);
    if (Button* button = CellButton()) button->SetInteractable(true);
    _unlocked = true;
}

void SkinCell::Lock() {
    if (Image* detail = _cellDetailImage.Get()) detail->SetSprite(_lockedImage.name);
    if (Button* button = CellButton()) button->SetInteractable(false);
}

void SkinCell::SetSelected(bool selected) {
    _selected = selected;
    if (Image* border = _selectedBorder.Get()) border->SetEnabled(selected);
}

} // namespace encore
