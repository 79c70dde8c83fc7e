#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/input/Input.h"
#include "platform/sdk/DebugConsole.h"
#include "platform/sdk/DebugConsolePanel.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Text.h"

namespace debug_console_panel_test {

using namespace hitch::platform;

namespace {

class DebugConsolePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugConsole::Reset();
        Input::Reset();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        DebugConsole::Install();
    }
    void TearDown() override { DebugConsole::Reset(); }
    DebugConsolePanel* Panel() const {
        GameObject* go = GameObject::Find("DebugConsole");
        return go ? go->GetComponent<DebugConsolePanel>() : nullptr;
    }
    // A tap in the middle of the row (the headless screen is 1080 × 1920 pixels, one canvas
    // unit each): rows are 120 high with 20 between, the first one 200 below the top.
    void TapRow(int index) {
        const Vector2 at{540, 1920 - 200 - 60 - 140.0f * static_cast<float>(index)};
        Input::QueuePointer({PointerEventType::Down, 1, at});
        app.Frames(1);
        Input::QueuePointer({PointerEventType::Up, 1, at});
        app.Frames(1);
    }
    test::HeadlessApp app;
};

}  // namespace

TEST_F(DebugConsolePanelTest, ListsTheActionsAndFollowsRegistrations) {
    int wipes = 0;
    DebugConsole::RegisterAction("清空存档", [&] { ++wipes; });
    EXPECT_EQ(Panel(), nullptr);
    DebugConsole::SetOpen(true);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->RowLabels(), (std::vector<std::string>{"清空存档", "Close"}));

    const int coins = DebugConsole::RegisterAction("Coins", [] {});
    app.Frames(1);
    EXPECT_EQ(Panel()->RowLabels(), (std::vector<std::string>{"清空存档", "Coins", "Close"}));
    DebugConsole::UnregisterAction(coins);
    app.Frames(1);
    EXPECT_EQ(Panel()->RowLabels(), (std::vector<std::string>{"清空存档", "Close"}));

    // The label of a CJK action is drawn from the fallback face.
    Button* row = Panel()->FindRow("清空存档");
    ASSERT_NE(row, nullptr);
    auto* text = row->GetGameObject()->GetComponentInChildren<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "清空存档");
    auto font = text->GetFont();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->GetGlyph(0x6E05).valid);  // 清
}

TEST_F(DebugConsolePanelTest, ATapRunsTheActionAndCloseRemovesThePanel) {
    std::vector<std::string> ran;
    DebugConsole::RegisterAction("First", [&] { ran.push_back("First"); });
    DebugConsole::RegisterAction("Second", [&] { ran.push_back("Second"); });
    DebugConsole::SetOpen(true);
    app.Frames(1);
    TapRow(1);
    EXPECT_EQ(ran, std::vector<std::string>{"Second"});
    TapRow(2);  // Close
    EXPECT_FALSE(DebugConsole::IsOpen());
    app.Frames(1);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(DebugConsolePanelTest, APanelLostWithItsSceneComesBackWhileOpen) {
    DebugConsole::SetOpen(true);
    Object::Destroy(Panel()->GetGameObject());
    EXPECT_EQ(Panel(), nullptr);
    app.Frames(1);
    EXPECT_NE(Panel(), nullptr);
}

}  // namespace debug_console_panel_test
