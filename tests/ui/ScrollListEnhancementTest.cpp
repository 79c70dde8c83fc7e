#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../runtime/RuntimeTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"
#include "ui/ScrollListEnhancement.h"
#include "util/GameLogicException.h"

namespace scroll_list_enhancement_test {

using namespace hitch;
using namespace hitch::platform;
using Layout = ScrollListEnhancement::Layout;

namespace {

class Row final : public Component, public ScrollListEnhancement::IItem {
public:
    RectTransform* RootRectTransform() override { return static_cast<RectTransform*>(GetTransform()); }
    int shownIndex = -1;
};

class ScrollListEnhancementTest : public hitch::test::RuntimeFixture {
protected:
    /// A 300 × 500 viewport with its content pinned to its top-left corner.
    ScrollListEnhancement* MakeList(Layout layout, Vector2 itemSize, ScrollListEnhancement::Padding padding,
                                    float space, bool withItem = true) {
        GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* view = GameObject::Create<RectTransform>("View", canvas->GetTransform());
        auto* viewRect = static_cast<RectTransform*>(view->GetTransform());
        viewRect->SetSizeDelta({300, 500});
        GameObject* content = GameObject::Create<RectTransform>("Content", view->GetTransform());
        auto* contentRect = static_cast<RectTransform*>(content->GetTransform());
        contentRect->SetAnchorMin({0, 1});
        contentRect->SetAnchorMax({0, 1});
        contentRect->SetPivot({0, 1});
        auto* list = view->AddComponent<ScrollListEnhancement>();
        list->layout = layout;
        list->itemSize = itemSize;
        list->padding = padding;
        list->space = space;
        list->scrollViewRoot = viewRect;
        list->scrollContentRoot = contentRect;
        list->copyTemplate = [withItem](RectTransform*, RectTransform* parent) {
            GameObject* go = GameObject::Create<RectTransform>("Row", parent);
            if (withItem) go->AddComponent<Row>();
            return go;
        };
        list->BindCallback([this](ScrollListEnhancement::IItem*) { ++created; },
                           [this](ScrollListEnhancement::IItem* item, int index) {
                               static_cast<Row*>(item)->shownIndex = index;
                               shows.push_back(index);
                           },
                           [this](ScrollListEnhancement::IItem* item, int index) {
                               static_cast<Row*>(item)->shownIndex = -1;
                               hides.push_back(index);
                           });
        return list;
    }
    static void ScrollTo(ScrollListEnhancement* list, Vector2 p) {
        list->scrollContentRoot->SetAnchoredPosition(p);
        list->RefreshVisibleRange();
    }
    /// The data rows the shown items hold, in list order; every one where its row belongs.
    static std::vector<int> Shown(ScrollListEnhancement* list) {
        std::vector<int> rows;
        for (auto* item : list->AllItems()) {
            auto* row = static_cast<Row*>(item);
            rows.push_back(row->shownIndex);
            EXPECT_TRUE(row->GetGameObject()->ActiveSelf());
            EXPECT_EQ(row->RootRectTransform()->AnchoredPosition(), list->ItemPosition(row->shownIndex));
        }
        return rows;
    }
    static std::vector<int> Range(int a, int b) {
        std::vector<int> r;
        for (int i = a; i <= b; ++i) r.push_back(i);
        return r;
    }

    int created = 0;
    std::vector<int> shows, hides;
};

}  // namespace

TEST_F(ScrollListEnhancementTest, RowsInViewSitAfterPaddingAndSpacingInBothLayouts) {
    struct Case {
        const char* name;
        Layout layout;
        Vector2 item;
        ScrollListEnhancement::Padding padding;
        float space;
        int count;
        Vector2 scroll;
        int start, end;
        Vector2 firstPosition;
        Vector2 contentSize;
    };
    const Case cases[] = {
        // k = 110: rows start 20 below the top, 110 apart.
        {"first row",
         Layout::TopToDown,
         {200, 100},
         {10, 20, 10, 30},
         10,
         20,
         {0, 0},
         0,
         5,
         {10, -20},
         {300, 2240}},
        {"a partial row",
         Layout::TopToDown,
         {200, 100},
         {10, 20, 10, 30},
         10,
         20,
         {0, 75},
         0,
         6,
         {10, -20},
         {300, 2240}},
        {"rows 3 on",
         Layout::TopToDown,
         {200, 100},
         {10, 20, 10, 30},
         10,
         20,
         {0, 350},
         3,
         8,
         {10, -350},
         {300, 2240}},
        {"last row",
         Layout::TopToDown,
         {200, 100},
         {10, 20, 10, 30},
         10,
         20,
         {0, 1740},
         15,
         19,
         {10, -1670},
         {300, 2240}},
        {"fewer rows than fit",
         Layout::TopToDown,
         {200, 100},
         {0, 0, 0, 0},
         0,
         3,
         {0, 0},
         0,
         2,
         {0, 0},
         {300, 300}},
        // k = 105: columns start 15 from the left, 105 apart.
        {"first column",
         Layout::LeftToRight,
         {100, 200},
         {15, 5, 7, 0},
         5,
         20,
         {0, 0},
         0,
         3,
         {15, -5},
         {2117, 500}},
        {"columns 2 on",
         Layout::LeftToRight,
         {100, 200},
         {15, 5, 7, 0},
         5,
         20,
         {-225, 0},
         2,
         5,
         {225, -5},
         {2117, 500}},
        {"last column",
         Layout::LeftToRight,
         {100, 200},
         {15, 5, 7, 0},
         5,
         20,
         {-1817, 0},
         17,
         19,
         {1800, -5},
         {2117, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollListEnhancement* list = MakeList(c.layout, c.item, c.padding, c.space);
        list->RefreshItemCount(c.count);
        EXPECT_EQ(list->scrollContentRoot->SizeDelta(), c.contentSize);
        ScrollTo(list, c.scroll);
        int start = 0, end = 0;
        list->VisibleRange(start, end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(Shown(list), Range(c.start, c.end));
        EXPECT_EQ(list->CurrentItemStartIndex(), c.start);
        EXPECT_EQ(list->ItemPosition(c.start), c.firstPosition);
        EXPECT_EQ(list->GetVisibleItem(c.end - c.start + 1), nullptr);
        EXPECT_EQ(list->GetVisibleItem(-1), nullptr);
    }
}

TEST_F(ScrollListEnhancementTest, RowsThatLeaveArePooledAndFilledAgainWhenTheyReturn) {
    ScrollListEnhancement* list = MakeList(Layout::TopToDown, {300, 100}, {}, 0);
    list->RefreshItemCount(100);
    EXPECT_EQ(Shown(list), Range(0, 5));
    EXPECT_EQ(created, 6);
    shows.clear();
    ScrollTo(list, {0, 200});  // two rows forward
    EXPECT_EQ(hides, (std::vector<int>{0, 1}));
    EXPECT_EQ(shows, (std::vector<int>{6, 7}));
    EXPECT_EQ(Shown(list), Range(2, 7));
    EXPECT_EQ(created, 6);  // the hidden objects came back
    hides.clear();
    shows.clear();
    ScrollTo(list, {0, 0});  // and back: the front fills in descending order
    EXPECT_EQ(hides, (std::vector<int>{6, 7}));
    EXPECT_EQ(shows, (std::vector<int>{1, 0}));
    EXPECT_EQ(Shown(list), Range(0, 5));
    EXPECT_EQ(created, 6);

    // A jump back past everything shown brings only the rows in view.
    ScrollTo(list, {0, 9000});
    EXPECT_EQ(Shown(list), Range(90, 95));
    ScrollTo(list, {0, 1000});
    EXPECT_EQ(Shown(list), Range(10, 15));
    EXPECT_EQ(created, 6);

    list->RefreshItemCount(0);
    EXPECT_TRUE(list->AllItems().empty());
    EXPECT_EQ(list->PooledItemCount(), 6);
    list->scrollContentRoot->SetAnchoredPosition({0, 0});
    list->RefreshItemCount(3);
    EXPECT_EQ(Shown(list), Range(0, 2));
}

TEST_F(ScrollListEnhancementTest, ScrollingTenThousandRowsMakesNoObjectBeyondThoseInView) {
    ScrollListEnhancement* list = MakeList(Layout::TopToDown, {300, 48}, {8, 8, 8, 8}, 4);
    list->RefreshItemCount(10000);
    const float height = list->scrollContentRoot->SizeDelta().y - 500;
    size_t mostInView = 0;
    auto step = [&](float y) {
        ScrollTo(list, {0, y});
        int start = 0, end = 0;
        list->VisibleRange(start, end);
        mostInView = std::max(mostInView, static_cast<size_t>(end - start + 1));
        ASSERT_EQ(list->AllItems().size(), static_cast<size_t>(end - start + 1));
        ASSERT_EQ(static_cast<Row*>(list->AllItems().front())->shownIndex, start);
        ASSERT_EQ(static_cast<Row*>(list->AllItems().back())->shownIndex, end);
    };
    for (float y = 0; y <= height; y += 500) step(y);
    for (float y = height; y >= 0; y -= 137) step(y);
    step(0);
    EXPECT_EQ(static_cast<size_t>(created), mostInView);
    EXPECT_EQ(static_cast<size_t>(list->CreatedItemCount()), mostInView);
}

TEST_F(ScrollListEnhancementTest, ScrollingToARowLeavesItFirstInView) {
    ScrollListEnhancement* list = MakeList(Layout::TopToDown, {300, 100}, {0, 20, 0, 0}, 10);
    list->RefreshItemCount(50);
    ScrollListEnhancement::IItem* arrived = nullptr;
    list->ScrollToDataIndexAtListFirst(12, 4, 0.25f,
                                       [&](ScrollListEnhancement::IItem* item) { arrived = item; });
    Frames(30);
    // The margin is the larger of the spacing (10) and the asked space (4).
    EXPECT_NEAR(list->scrollContentRoot->LocalPosition().y, 20 + 110 * 12 - 10, 1e-3f);
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(static_cast<Row*>(arrived)->shownIndex, 12);
}

TEST_F(ScrollListEnhancementTest, ATemplateWithoutAnItemFailsOnTheFirstRow) {
    ScrollListEnhancement* list = MakeList(Layout::TopToDown, {300, 100}, {}, 0, false);
    try {
        list->RefreshItemCount(5);
        FAIL() << "no error";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "game object Row have no component: IItem");
    }
}

}  // namespace scroll_list_enhancement_test
