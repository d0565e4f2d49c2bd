/*
 * Keeps a fractional scroll position in pages and an integer target page. A drag moves the
 * position, its release picks a target, and OnUpdate eases the position towards it.
 * ArrangeChildren turns the position into an offset of the content node and lines the pages up
 * inside it. Target changes by drag, code or removal fire the page event with the new index.
 */
#include "engine/ui/ScrollSnapList.h"

#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace encore {

void ScrollSnapList::OnCreate() {
    if (_content) return;
    RectTransform& content = CreateUiNode(GetNode(), "Content");
    content.Stretch();
    _content = &content.GetNode();
}

int ScrollSnapList::PageCount() const {
    Node* content = _content.Get();
    if (!content) return 0;
    int n = 0;
    for (std::size_t i = 0; i < content->ChildCount(); ++i) n += content->Child(i)->IsDestroyed() ? 0 : 1;
    return n;
}

Node* ScrollSnapList::Page(int index) const {
    Node* content = _content.Get();
    if (!content || index < 0) return nullptr;
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        Node* page = content->Child(i);
        if (page->IsDestroyed()) continue;
        // Counts down over live pages, so destroyed children take no index.
        if (index-- == 0) return page;
    }
    return nullptr;
}

void ScrollSnapList::SetTarget(int index) {
    // With no pages the upper bound is -1, and the outer max still yields 0.
    const int clamped = std::max(0, std::min(index, PageCount() - 1));
    if (clamped == _target) return;
    _target = clamped;
    _onPageChanged.Invoke(_target);
}

void ScrollSnapList::GoToPage(int index, bool animate) {
    SetTarget(index);
    if (!animate) _position = static_cast<float>(_target);
}

Node& ScrollSnapList::AddPage(std::string name) {
    if (!_content) OnCreate();
    RectTransform& page = CreateUiNode(*_content, std::move(name));
    return page.GetNode();
}

void ScrollSnapList::AddPage(Node& page) {
    if (!_content) OnCreate();
    page.SetParent(_content.Get(), false);
    // ArrangeChildren skips pages that have no rectangle.
    if (!page.GetComponent<RectTransform>()) page.AddComponent<RectTransform>();
}

void ScrollSnapList::RemovePageAtFront() {
    Node* front = Page(0);
    if (!front) return;
    Destroy(front);
    // The pages behind move one slot forward; keep showing the same page.
    _position = std::max(0.0f, _position - 1.0f);
    _dragStartPosition = std::max(0.0f, _dragStartPosition - 1.0f);
    const int previous = _target;
    // Page 2 becomes page 1, and listeners hear the new index though the shown page is the same.
    _target = std::max(0, std::min(_target - 1, PageCount() - 1));
    if (_target != previous) _onPageChanged.Invoke(_target);
}

float ScrollSnapList::PagesBetween(Vec2 a, Vec2 b, Vec2 screenSize) const {
    auto* rect = GetNode().GetComponent<RectTransform>();
    Vec2 la, lb;
    if (!rect || rect->LocalRect().width <= 0.0f || !rect->ScreenToLocal(a, screenSize, la) ||
        !rect->ScreenToLocal(b, screenSize, lb))
        return 0.0f;
    // Measured in the list's own space, so canvas scale cancels out: from x 300 to 200 at width
    // 400 is -0.25.
    return (lb.x - la.x) / rect->LocalRect().width;
}

void ScrollSnapList::OnBeginDrag(const PointerEventData&) {
    _dragging = true;
    _dragStartPage = _target;
    _dragStartPosition = _position;
}

void ScrollSnapList::OnDrag(const PointerEventData& e) {
    if (!_dragging) return;
    const float maxPos = static_cast<float>(std::max(PageCount() - 1, 0));
    // Subtracting makes a leftward drag advance; with three pages the position may overshoot to
    // -0.5 or 2.5.
    _position = math::Clamp(_dragStartPosition - PagesBetween(e.pressPosition, e.position, e.screenSize), -0.5f, maxPos + 0.5f);
}

void ScrollSnapList::OnEndDrag(const PointerEventData& e) {
    // Takes in the release position, and must run before the flag clears because OnDrag ignores
    // calls outside a drag.
    OnDrag(e);
    _dragging = false;
    const float moved = _position - _dragStartPosition;
    int page = _dragStartPage;
    // Even a drag of 1.8 pages moves one page; past the ends SetTarget clamps it.
    if (moved > _swipeThreshold) page = _dragStartPage + 1;
    else if (moved < -_swipeThreshold) page = _dragStartPage - 1;
    SetTarget(page);
}

void ScrollSnapList::OnUpdate() {
    if (_dragging) return;
    const float target = static_cast<float>(_target);
    _position = math::Damp(_position, target, _snapTime, Time::UnscaledDeltaTime());
    if (std::abs(_position - target) < 1e-3f) _position = target;
}

void ScrollSnapList::ArrangeChildren(RectTransform& self) {
    Node* content = _content.Get();
    if (!content) return;
    const float width = self.LocalRect().width;
    if (auto* c = content->GetComponent<RectTransform>()) {
        // Stretch clears the anchored position, so the scroll offset has to be set after it.
        c->Stretch();
        c->SetAnchoredPosition(Vec2{-_position * width, 0.0f});
    }
    int index = 0;
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        Node* page = content->Child(i);
        if (page->IsDestroyed()) continue;
        auto* r = page->GetComponent<RectTransform>();
        if (!r) continue;
        r->SetAnchors(Vec2{0.0f, 0.0f}, Vec2{0.0f, 1.0f});
        r->SetPivot(Vec2{0.0f, 0.5f});
        r->SetSizeDelta(Vec2{width, 0.0f});
        // The left pivot makes x the page's left edge: at width 400 and position 1.25, page 1 sits
        // at 400 - 500 = -100 from the list's left.
        r->SetAnchoredPosition(Vec2{index * width, 0.0f});
        ++index;
    }
}

} // namespace encore
