// One cell of the skin shop's grid: the skin's square picture (or the lock picture while the skin
// is locked), a border drawn while the cell is the current selection, and the cell's button,
// pressable only while the skin is unlocked.
#pragma once

#include "engine/data/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string_view>

namespace encore {

class Button;
class DataRegistry;
class Image;

class SkinCell final : public Component {
public:
    /// Shows `skinImage` and makes the cell pressable. `needEffect` asks for no effect.
    void Unlock(const SpriteRef& skinImage, bool needEffect);
    /// Shows the lock picture and makes the cell unpressable.
    void Lock();
    /// Draws the border only while `selected`.
    void SetSelected(bool selected);

    /// The first button on the cell node or below it (the cell's button).
    Button* CellButton() const;

    /// Position of the skin in its rarity's list (set by the shop).
    int SkinIndex() const { return _skinIndex; }
    void SetSkinIndex(int index) { _skinIndex = index; }
    bool Selected() const { return _selected; }
    bool Unlocked() const { return _unlocked; }

    std::string_view TypeName() const override { return "SkinCell"; }
    static void Register(DataRegistry& registry);

protected:
    /// A new cell is unselected: its border starts hidden.
    void OnCreate() override;

private:
    Ref<Image> _cellDetailImage;
    Ref<Image> _selectedBorder;
    SpriteRef _lockedImage;
    int _skinIndex = 0;
    bool _selected = false;
    bool _unlocked = false;
};

} // namespace encore
