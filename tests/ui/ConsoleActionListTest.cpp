#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../runtime/RuntimeTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/sdk/DebugConsole.h"
#include "platform/sdk/DebugConsolePanel.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/RectTransform.h"
#include "ui/ConsoleActionList.h"
#include "ui/ScrollListEnhancement.h"

namespace console_action_list_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

class ConsoleActionListTest : public hitch::test::RuntimeFixture {
protected:
    void SetUp() override {
        DebugConsole::Reset();
        RuntimeFixture::SetUp();
        Input::Reset();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        ConsoleActionList::Install();
        for (int i = 0; i < 60; ++i)
            DebugConsole::RegisterAction("Action " + std::to_string(i), [this, i] { ran.push_back(i); });
    }
    void TearDown() override {
        DebugConsole::SetOpen(false);
        ConsoleActionList::Uninstall();
        RuntimeFixture::TearDown();
        DebugConsole::Reset();
    }
    DebugConsolePanel* Panel() const {
        GameObject* go = GameObject::Find("DebugConsole");
        return go ? go->GetComponent<DebugConsolePanel>() : nullptr;
    }
    std::vector<int> ran;
};

}  // namespace

TEST_F(ConsoleActionListTest, TheWheelScrollsTheActionsThroughAFewRecycledRows) {
    DebugConsole::SetOpen(true);
    Frames(1);
    DebugConsolePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    auto* list = panel->Viewport()->GetGameObject()->GetComponent<ScrollListEnhancement>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ItemCount(), 61);  // the actions and Close
    const std::vector<std::string> first = panel->RowLabels();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "Action 0");
    const int rowsMade = panel->Content()->ChildCount();
    EXPECT_LT(rowsMade, 15);

    // Wheel over the list, towards the user, a notch a frame down to the end.
    // At most the rows a view's height can touch at once, and the one the range keeps past
    // the bottom edge.
    const float step = DebugConsolePanel::RowHeight + DebugConsolePanel::RowGap;
    const int mostInView = static_cast<int>(std::ceil(panel->Viewport()->GetRect().height / step)) + 2;
    for (int i = 0; i < 80; ++i) {
        Input::QueuePointer({PointerEventType::Scroll, 0, {540, 1200}, {0, -1}});
        Frames(1);
    }
    const std::vector<std::string> last = panel->RowLabels();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), DebugConsolePanel::CloseLabel);
    EXPECT_LE(panel->Content()->ChildCount(), mostInView);  // rows reused on the way, not made
    EXPECT_GE(panel->Content()->ChildCount(), rowsMade);

    // A row that came back into view runs its own action.
    Button* row = panel->FindRow("Action 58");
    ASSERT_NE(row, nullptr);
    row->OnClick().Invoke();
    EXPECT_EQ(ran, std::vector<int>{58});

    // Entries that change under the rows reach the rows in view.
    DebugConsole::RegisterAction("Action late", [] {});
    Frames(1);
    EXPECT_EQ(list->ItemCount(), 62);
    Frames(2);
    EXPECT_EQ(panel->RowLabels().back(), DebugConsolePanel::CloseLabel);
}

}  // namespace console_action_list_test
