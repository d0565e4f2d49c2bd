// A horizontally paged list: pages are the children of a content node, each as wide as the list,
// side by side. A drag moves the pages with the finger; on release the list snaps to the nearest
// page but never more than one page away from where the drag began. Pages can be added at the
// back and removed from the front; GoToPage moves by code. A drag longer than the swipe
// threshold moves to the neighbour page in its direction, a shorter one returns.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace encore {

class DataRegistry;

class RectTransform;

class ScrollSnapList : public Component, public DragHandler, public ChildLayout {
public:
    std::string_view TypeName() const override { return "ScrollSnapList"; }

    /// The node that holds the pages (created with the list).
    Node* Content() const { return _content.Get(); }
    /// Live pages (pages removed this frame are not counted).
    int PageCount() const;
    Node* Page(int index) const;
    /// The page the list rests on or is snapping to.
    int CurrentPage() const { return _target; }
    /// Scroll position in pages (0 = first page fully shown).
    float Position() const { return _position; }
    /// Snaps to a page (clamped); `animate` false jumps at once.
    void GoToPage(int index, bool animate = true);
    void NextPage() { GoToPage(_target + 1); }
    void PreviousPage() { GoToPage(_target - 1); }
    /// A new empty page at the back; returns its node.
    Node& AddPage(std::string name = "Page");
    /// Moves an existing node to the back as a page.
    void AddPage(Node& page);
    /// Destroys the front page; the shown page stays in view.
    void RemovePageAtFront();
    /// Fired when CurrentPage changes.
    UiEvent<int>& OnPageChanged() { return _onPageChanged; }
    /// Seconds to cover most of the way to the snapped page.
    void SetSnapTime(float seconds) { _snapTime = seconds; }
    /// Fraction of a page a drag must cover to move to the neighbour page.
    void SetSwipeThreshold(float pages) { _swipeThreshold = pages; }

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void ArrangeChildren(RectTransform& self) override;
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    float PagesBetween(Vec2 a, Vec2 b, Vec2 screenSize) const;
    void SetTarget(int index);

    Ref<Node> _content;
    float _position = 0.0f;
    int _target = 0;
    int _dragStartPage = 0;
    float _dragStartPosition = 0.0f;
    bool _dragging = false;
    float _snapTime = 0.08f;
    float _swipeThreshold = 0.15f;
    UiEvent<int> _onPageChanged;
};

} // namespace encore
