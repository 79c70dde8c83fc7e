/*
 * Shows a long list with row objects just for the part in view. Each Update works out the visible
 * range, pools the rows that left it and takes rows for those that came in. The rule behind it all
 * is that allItems_ holds consecutive rows beginning at currentItemStartIndex_, so entry k shows
 * data row start + k. BindCallback belongs before the first RefreshItemCount, since rows made
 * earlier miss their callbacks.
 */
#include "ui/ScrollListEnhancement.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/async/CompletionSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/uikit/RectTransform.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

namespace {

std::string LayoutName(ScrollListEnhancement::Layout layout) {
    switch (layout) {
        case ScrollListEnhancement::Layout::TopToDown:
            return "TopToDown";
        case ScrollListEnhancement::Layout::LeftToRight:
            return "LeftToRight";
    }
    return std::to_string(static_cast<int>(layout));
}

// Marked noreturn, so Step can end in this call without returning a value.
[[noreturn]] void Unsupported(ScrollListEnhancement::Layout layout) {
    throw std::invalid_argument("不支持的layout " + LayoutName(layout));
}

}  // namespace

void ScrollListEnhancement::Awake() {
    // The template only serves for copying and must not appear as a row itself.
    if (listTemplateRectTransform) listTemplateRectTransform->GetGameObject()->SetActive(false);
}

void ScrollListEnhancement::Update() {
    RefreshVisibleRange();
}

void ScrollListEnhancement::BindCallback(ItemCallback onCreated, ItemIndexCallback onShow,
                                         ItemIndexCallback onHide) {
    onItemCreated_ = std::move(onCreated);
    onItemShow_ = std::move(onShow);
    onItemHide_ = std::move(onHide);
}

// Distance from the start of one row to the start of the next: size 100 and space 10 give 110.
float ScrollListEnhancement::Step() const {
    switch (layout) {
        case Layout::TopToDown:
            return itemSize.y + space;
        case Layout::LeftToRight:
            return itemSize.x + space;
    }
    Unsupported(layout);
}

Vector2 ScrollListEnhancement::ViewSize() const {
    if (!scrollViewRoot) return {};
    const Rect r = scrollViewRoot->GetRect();
    return {r.width, r.height};
}

// Rows go down in negative y: with top padding 20 and a step of 110, row 2 sits at y -240.
Vector2 ScrollListEnhancement::ItemPosition(int index) const {
    const float k = Step();
    const float i = static_cast<float>(index);
    if (layout == Layout::TopToDown) return {padding.left, -(padding.top + k * i)};
    return {padding.left + k * i, -padding.top};
}

void ScrollListEnhancement::VisibleRange(int& start, int& end) const {
    const float k = Step();
    const Vector2 p = scrollContentRoot ? scrollContentRoot->AnchoredPosition() : Vector2();
    const Vector2 view = ViewSize();
    const int last = itemCount_ - 1;
    // No rows, or a step that cannot be divided by: 0 to -1 is the empty range, over which the
    // callers' loops do nothing.
    if (last < 0 || k <= 0) {
        start = 0;
        end = -1;
        return;
    }
    // Through double: a far scroll must not overflow the row index.
    auto row = [](double v) { return static_cast<int>(std::clamp(v, -1.0, 2147483647.0)); };
    if (layout == Layout::TopToDown) {
        // With step 110, top padding 20, content at y 250 and a view 400 high, start is floor(230
        // / 110) = 2 and end is ceil(630 / 110) = 6. Rounding up can add a row just beyond the
        // edge, here row 6 at 680 while the view ends at 650.
        start = std::clamp(row(std::floor((p.y - padding.top) / k)), 0, last);
        // Not raised to 0 as start is: when the content is pulled so far that no row has come into
        // view, end is -1 and the range is empty.
        end = std::min(last, row(std::ceil((p.y + view.y - padding.top) / k)));
    } else {
        // The content moves left as the list scrolls on, so -p.x is the distance scrolled.
        start = std::clamp(row(std::floor((-p.x - padding.left) / k)), 0, last);
        end = std::min(last, row(std::ceil((view.x - p.x - padding.left) / k)));
    }
}

void ScrollListEnhancement::RefreshItemCount(int count) {
    // A negative count is taken as an empty list.
    itemCount_ = std::max(0, count);
    const Vector2 view = ViewSize();
    const float n = static_cast<float>(itemCount_);
    // Gaps lie between rows only: 5 rows with space 10 have 4 gaps, 40 in all.
    const float gaps = space * static_cast<float>(std::max(0, itemCount_ - 1));
    if (scrollContentRoot) {
        if (layout == Layout::TopToDown)
            scrollContentRoot->SetSizeDelta({view.x, padding.top + itemSize.y * n + gaps + padding.bottom});
        else if (layout == Layout::LeftToRight)
            scrollContentRoot->SetSizeDelta({padding.left + itemSize.x * n + gaps + padding.right, view.y});
        else
            Unsupported(layout);
    }
    // Applies the new count at once instead of at the next Update. Rows that stay in range get no
    // new onItemShow_ call.
    RefreshVisibleRange();
}

// Brings the held rows in line with the visible range in three steps: drop what left it, fill in
// at the front, fill in at the back. Dropping comes first so that the freed rows can be reused by
// the other two.
void ScrollListEnhancement::RefreshVisibleRange() {
    if (itemCount_ == 0) {
        int index = currentItemStartIndex_;
        for (IItem* item : allItems_) {
            if (onItemHide_) onItemHide_(item, index);
            ++index;
            PoolItem(item);
        }
        allItems_.clear();
        return;
    }
    int start = 0, end = -1;
    VisibleRange(start, end);

    // Counts from the old start, which the held rows still belong to; currentItemStartIndex_ may
    // change only after this loop.
    int index = currentItemStartIndex_;
    size_t kept = 0;
    for (IItem* item : allItems_) {
        if (index < start || index > end) {
            if (onItemHide_) onItemHide_(item, index);
            PoolItem(item);
        } else {
            // Compacts in place; kept never overtakes the entry being read, and as the range has
            // no holes the kept rows stay consecutive.
            allItems_[kept++] = item;
        }
        ++index;
    }
    allItems_.resize(kept);

    // With nothing left in view the old start says nothing: the rows come in from `start`.
    if (!allItems_.empty() && start < currentItemStartIndex_) {
        // Goes backwards because each row is put at the very front: from an old start of 5 to a
        // new one of 3, row 4 goes in and then row 3.
        for (int i = currentItemStartIndex_ - 1; i >= start; --i) {
            IItem* item = TakeItem();
            item->RootRectTransform()->SetAnchoredPosition(ItemPosition(i));
            if (onItemShow_) onItemShow_(item, i);
            allItems_.insert(allItems_.begin(), item);
        }
    }
    // Holds for a forward scroll too: rows before start were dropped, so the first one kept is row
    // start.
    currentItemStartIndex_ = start;
    // Goes on after the rows already held: start 3 with 4 rows continues at row 7.
    for (int i = start + static_cast<int>(allItems_.size()); i <= end; ++i) {
        IItem* item = TakeItem();
        item->RootRectTransform()->SetAnchoredPosition(ItemPosition(i));
        if (onItemShow_) onItemShow_(item, i);
        allItems_.push_back(item);
    }
}

// Prefers a pooled row and copies the template only when the pool is empty. onItemCreated_ runs
// once per copy, not on reuse, so whatever depends on the data index belongs in onItemShow_.
ScrollListEnhancement::IItem* ScrollListEnhancement::TakeItem() {
    IItem* item = nullptr;
    if (!itemPool_.empty()) {
        item = itemPool_.back();
        itemPool_.pop_back();
    } else {
        GameObject* copy =
            copyTemplate ? copyTemplate(listTemplateRectTransform, scrollContentRoot) : nullptr;
        if (!copy) throw GameLogicException("the scroll list has no row template to copy");
        // The template was deactivated in Awake, so its copy is switched on explicitly.
        copy->SetActive(true);
        item = copy->GetComponent<IItem>();
        if (!item) throw GameLogicException("game object " + copy->Name() + " have no component: IItem");
        ++createdItemCount_;
        if (onItemCreated_) onItemCreated_(item);
    }
    item->RootRectTransform()->GetGameObject()->SetActive(true);
    return item;
}

// Keeps the row for reuse instead of destroying it; callers run onItemHide_ first, while the row
// is still active.
void ScrollListEnhancement::PoolItem(IItem* item) {
    item->RootRectTransform()->GetGameObject()->SetActive(false);
    itemPool_.push_back(item);
}

void ScrollListEnhancement::ForceCallItemShow() {
    if (!onItemShow_) return;
    for (size_t i = 0; i < allItems_.size(); ++i) onItemShow_(allItems_[i], static_cast<int>(i));
}

// Takes a position among the held rows, not a data index, and answers null outside them.
ScrollListEnhancement::IItem* ScrollListEnhancement::GetVisibleItem(int visibleIndex) const {
    if (visibleIndex < 0 || visibleIndex >= static_cast<int>(allItems_.size())) return nullptr;
    return allItems_[static_cast<size_t>(visibleIndex)];
}

void ScrollListEnhancement::ScrollToDataIndexAtListFirst(int dataIndex, float minSpaceToEdge,
                                                         float scrollTime,
                                                         std::function<void(IItem*)> onComplete) {
    if (!scrollContentRoot) return;
    Transform* content = scrollContentRoot;
    // Ends a scroll still under way, which would pull the content towards another target.
    Tweens::Kill(content);
    const Vector2 p = ItemPosition(dataIndex);
    // The larger of the row spacing and the wanted margin; a negative margin counts as 0.
    const float m = std::max(space, std::max(0.0f, minSpaceToEdge));
    Vector3 target;
    // Undoes the row's own offset and leaves the margin: row 2 at y -240 with margin 30 puts the
    // content at 210, so the row starts 30 below the view's top.
    if (layout == Layout::TopToDown)
        target = {0, -p.y - m, 0};
    else if (layout == Layout::LeftToRight)
        target = {m - p.x, 0, 0};
    else
        throw std::logic_error("layout " + LayoutName(layout) + " not implemented");
    Ref<ScrollListEnhancement> self(this);
    Tweens::MoveLocal(content, target, scrollTime)
        .SetEase(Ease::InOutCubic)
        .OnComplete([self, dataIndex, onComplete = std::move(onComplete)] {
            ScrollListEnhancement* list = self.Get();
            if (!list || !onComplete) return;
            list->RefreshVisibleRange();  // the last step has moved the content
            // Turns the data index into a position among the held rows; the callback gets null if
            // the row is not among them.
            onComplete(list->GetVisibleItem(dataIndex - list->currentItemStartIndex_));
        });
}

Task<ScrollListEnhancement::IItem*> ScrollListEnhancement::ScrollToDataIndexAtListFirstAsync(
    int dataIndex, float minSpaceToEdge, float scrollTime) {
    CompletionSource<IItem*> done;
    // The callback holds a copy of done, and the wait below relies on both copies sharing one
    // result.
    ScrollToDataIndexAtListFirst(dataIndex, minSpaceToEdge, scrollTime,
                                 [done](IItem* item) mutable { done.TrySetResult(item); });
    IItem* item = co_await done;
    co_return item;
}

}  // namespace hitch
