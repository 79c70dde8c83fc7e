#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/sdk/DebugConsole.h"
#include "platform/sdk/StoreLink.h"

namespace debug_console_test {

using namespace hitch::platform;

namespace {

AppConfig WithOptions(std::vector<std::string> extra) {
    AppConfig config;
    config.extra = std::move(extra);
    return config;
}

class DebugConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { DebugConsole::Reset(); }
    void TearDown() override { DebugConsole::Reset(); }
};

}  // namespace

TEST_F(DebugConsoleTest, ActionsRunByNameInRegistrationOrder) {
    std::vector<std::string> ran;
    const int wipe = DebugConsole::RegisterAction("清空存档", [&] { ran.push_back("wipe"); });
    DebugConsole::RegisterAction("Coins", [&] { ran.push_back("coins"); });
    EXPECT_EQ(DebugConsole::ActionNames(), (std::vector<std::string>{"清空存档", "Coins"}));
    EXPECT_TRUE(DebugConsole::RunAction("清空存档"));
    EXPECT_FALSE(DebugConsole::RunAction("Nothing"));
    EXPECT_EQ(ran, (std::vector<std::string>{"wipe"}));

    EXPECT_THROW(DebugConsole::RegisterAction("Coins", [] {}), std::invalid_argument);
    EXPECT_THROW(DebugConsole::RegisterAction("", [] {}), std::invalid_argument);
    EXPECT_THROW(DebugConsole::RegisterAction("Empty", nullptr), std::invalid_argument);
    DebugConsole::UnregisterAction(wipe);
    DebugConsole::UnregisterAction(12345);
    EXPECT_FALSE(DebugConsole::HasAction("清空存档"));
    EXPECT_EQ(DebugConsole::ActionNames(), (std::vector<std::string>{"Coins"}));
}

TEST_F(DebugConsoleTest, AFailingActionIsLoggedWithItsName) {
    std::vector<std::string> errors;
    auto previous = Debug::SetListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    int id = 0;
    id = DebugConsole::RegisterAction("Break", [&] {
        DebugConsole::UnregisterAction(id);  // an action may remove itself while it runs
        throw std::runtime_error("bad data");
    });
    EXPECT_TRUE(DebugConsole::RunAction("Break"));
    Debug::SetListener(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad data"), std::string::npos);
    EXPECT_NE(errors[0].find("Break"), std::string::npos);
}

TEST_F(DebugConsoleTest, CommandLineActionsRunOnceInTheFirstFrameTheyExist) {
    test::HeadlessApp app(WithOptions({"--console-action", "Second", "--console-action", "First"}));
    DebugConsole::Install();
    EXPECT_FALSE(DebugConsole::IsOpen());
    EXPECT_EQ(DebugConsole::PendingActions(), (std::vector<std::string>{"Second", "First"}));
    std::vector<std::string> ran;
    DebugConsole::RegisterAction("First", [&] { ran.push_back("First"); });
    EXPECT_TRUE(ran.empty());  // not inside the registering call
    app.Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"First"}));
    app.Frames(3);
    DebugConsole::RegisterAction("Second", [&] { ran.push_back("Second"); });
    app.Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(DebugConsole::PendingActions().empty());
}

TEST_F(DebugConsoleTest, ConsoleFlagOpensThePanelAndTheKeyTogglesItInDevelopmentBuilds) {
    test::HeadlessApp app(WithOptions({"--console"}));
    std::vector<bool> changes;
    DebugConsole::SetOpenListener([&](bool open) { changes.push_back(open); });
    DebugConsole::Install();
    EXPECT_TRUE(DebugConsole::IsOpen());
    Input::QueueKey(DebugConsole::ToggleKey, true);
    app.Frames(1);
    Input::QueueKey(DebugConsole::ToggleKey, false);
    app.Frames(1);
#ifdef NDEBUG
    EXPECT_FALSE(DebugConsole::KeyToggleAvailable());
    EXPECT_TRUE(DebugConsole::IsOpen());
    EXPECT_EQ(changes, (std::vector<bool>{true}));
#else
    EXPECT_TRUE(DebugConsole::KeyToggleAvailable());
    EXPECT_FALSE(DebugConsole::IsOpen());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
#endif
}

TEST(StoreLinkTest, PointsAtThePackageAndOpensNothingOffThePhone) {
    EXPECT_EQ(StoreLink::StorePageUrl(), "market://details?id=" + Application::Identifier());
    EXPECT_EQ(StoreLink::StorePageUrl().rfind("market://details?id=com.", 0), 0u);
    EXPECT_FALSE(StoreLink::OpenStorePage());
    Application::SetPlatformOverride(RuntimePlatform::IPhonePlayer);
    EXPECT_FALSE(StoreLink::OpenStorePage());
    Application::SetPlatformOverride(RuntimePlatform::Android);
    EXPECT_TRUE(StoreLink::OpenStorePage());
    Application::SetPlatformOverride(std::nullopt);
    EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
}

TEST(StoreLinkTest, InsideTheEditorNothingOpensEvenOnAndroid) {
    AppConfig config;
    config.editor = true;
    test::HeadlessApp app(config);
    ASSERT_TRUE(Application::IsEditor());
    Application::SetPlatformOverride(RuntimePlatform::Android);
    EXPECT_FALSE(StoreLink::OpenStorePage());
    Application::SetPlatformOverride(std::nullopt);
}

}  // namespace debug_console_test
