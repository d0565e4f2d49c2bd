// Shared set-up of the UI tests: a headless runtime, a screen of a chosen size, a screen-space
// root canvas scaled from 1080 x 1920, a fixed-width font, and pointer helpers.
#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

namespace encore::test {

/// Every glyph is 0.5 em wide and 0.8 em tall; lines are 1.2 em apart.
class FixedFont : public FontFace {
public:
    float BaseSize() const override { return 10.0f; }
    float Ascender() const override { return 8.0f; }
    float LineHeight() const override { return 12.0f; }
    const GlyphInfo& Glyph(char32_t cp) override {
        _glyph = GlyphInfo{Rect{0, 0, 0.01f, 0.01f}, cp == U' ' ? Vec2{0.0f} : Vec2{5.0f, 8.0f}, Vec2{0.0f}, 5.0f};
        return _glyph;
    }

private:
    GlyphInfo _glyph;
};

struct UiFixture {
    TestRuntime t;
    UiSystem& ui;
    Node* root = nullptr;
    RectTransform* rootRect = nullptr;

    explicit UiFixture(Vec2 screen = {1080.0f, 1920.0f}) : ui(t.runtime.GetService<UiSystem>()) {
        ui.Screen().SetSize(screen);
        ui.SetFont(std::make_unique<FixedFont>());
        root = &t.scene().CreateNode("Canvas");
        rootRect = &root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
    }

    /// A child rectangle of `parent` with anchors, pivot, position and size.
    RectTransform& Rect(Node& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        RectTransform& r = CreateUiNode(parent, name);
        r.SetAnchors(anchorMin, anchorMax);
        r.SetPivot(pivot);
        r.SetAnchoredPosition(pos);
        r.SetSizeDelta(size);
        return r;
    }

    void Press(Vec2 p) { ui.ProcessPointer({p, true}); }
    void Move(Vec2 p) { ui.ProcessPointer({p, true}); }
    void Release(Vec2 p) { ui.ProcessPointer({p, false}); }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
};

inline void ExpectRect(const encore::Rect& actual, const encore::Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

} // namespace encore::test
