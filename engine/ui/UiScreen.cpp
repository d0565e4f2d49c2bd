/*
 * Keeps the screen size and turns the safe area from pixels into fractions of that size.
 */
#include "engine/ui/UiScreen.h"

namespace encore {

void UiScreen::SetSize(Vec2 pixels) {
    // At least one pixel each way keeps the anchor divisions below finite.
    _size = Vec2{std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
    if (!_safeAreaSet) _safeArea = Rect{0.0f, 0.0f, _size.x, _size.y};
}

void UiScreen::SetSafeArea(const Rect& pixels) {
    _safeArea = pixels;
    _safeAreaSet = true;
}

Vec2 UiScreen::SafeAreaAnchorMin() const { return Vec2{_safeArea.x / _size.x, _safeArea.y / _size.y}; }

Vec2 UiScreen::SafeAreaAnchorMax() const { return Vec2{_safeArea.XMax() / _size.x, _safeArea.YMax() / _size.y}; }

} // namespace encore
