#pragma once
#include <functional>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {
class GameObject;
class RectTransform;
}  // namespace hitch::platform

namespace hitch {

/// Shows a list of any length inside a scroll view with item objects only for the rows in
/// view: rows that leave are hidden into a pool, rows that come in take an item from it and
/// are handed to the owner to fill. Rows have one fixed size; the list runs top to bottom
/// or left to right. The viewport and the moving content are the scroll view's; the list
/// only reads where the content is.
///
/// Item objects are copies of the row template. This engine has no general object copy, so
/// the owner that does not build its rows from a template document gives the list a
/// `copyTemplate` function that makes a row under the content (the console does).
class ScrollListEnhancement final : public platform::Component {
public:
    enum class Layout { TopToDown = 0, LeftToRight = 1 };

    /// Space inside the content's edges, in canvas units.
    struct Padding {
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    /// What the row template's behaviour implements.
    class IItem {
    public:
        virtual ~IItem() = default;
        virtual platform::RectTransform* RootRectTransform() = 0;
    };

    using ItemCallback = std::function<void(IItem*)>;
    using ItemIndexCallback = std::function<void(IItem*, int)>;
    /// Makes one row object from the template under `parent`.
    using TemplateCopier = std::function<platform::GameObject*(platform::RectTransform* templateRoot,
                                                               platform::RectTransform* parent)>;

    platform::Vector2 itemSize{100, 100};  ///< canvas units
    Layout layout = Layout::TopToDown;
    Padding padding;
    float space = 0;  ///< canvas units between rows
    platform::RectTransform* scrollViewRoot = nullptr;
    platform::RectTransform* scrollContentRoot = nullptr;
    platform::RectTransform* listTemplateRectTransform = nullptr;
    TemplateCopier copyTemplate;

    void Awake() override;
    void Update() override;

    void BindCallback(ItemCallback onCreated, ItemIndexCallback onShow, ItemIndexCallback onHide);
    void RefreshItemCount(int count);
    /// onItemShow for every shown item with its place among the shown items (0 first).
    void ForceCallItemShow();
    IItem* GetVisibleItem(int visibleIndex) const;
    void ScrollToDataIndexAtListFirst(int dataIndex, float minSpaceToEdge, float scrollTime,
                                      std::function<void(IItem*)> onComplete);
    platform::Task<IItem*> ScrollToDataIndexAtListFirstAsync(int dataIndex, float minSpaceToEdge,
                                                             float scrollTime);

    int ItemCount() const { return itemCount_; }
    int CurrentItemStartIndex() const { return currentItemStartIndex_; }
    /// The rows shown, in data order.
    const std::vector<IItem*>& AllItems() const { return allItems_; }
    int PooledItemCount() const { return static_cast<int>(itemPool_.size()); }
    /// Item objects made so far (shown and pooled).
    int CreatedItemCount() const { return createdItemCount_; }

    /// Where data row `index` sits in the content (its anchored position).
    platform::Vector2 ItemPosition(int index) const;
    /// First and last data rows in view (start > end when there are none).
    void VisibleRange(int& start, int& end) const;
    /// Hides and shows rows for where the content is now; runs every frame.
    void RefreshVisibleRange();

private:
    float Step() const;
    IItem* TakeItem();
    void PoolItem(IItem* item);
    platform::Vector2 ViewSize() const;

    int itemCount_ = 0;
    std::vector<IItem*> allItems_;  ///< a few rows: front insertion is cheap and keeps its storage
    std::vector<IItem*> itemPool_;
    int currentItemStartIndex_ = 0;
    int createdItemCount_ = 0;
    ItemCallback onItemCreated_;
    ItemIndexCallback onItemShow_;
    ItemIndexCallback onItemHide_;
};

}  // namespace hitch
