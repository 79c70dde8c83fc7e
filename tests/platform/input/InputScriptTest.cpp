/*
 * Checks the text format that records input and plays it back. Parse turns lines into events kept
 * by frame number, ToText writes them out again, and Feed queues one frame's events into Input,
 * scaled to the current screen. The tests cover the round trip, exact frame times, error messages
 * and scaling.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

namespace input_script_test {

using namespace hitch::platform;

TEST(InputScriptTest, ParsesAndWritesTheSameScript) {
    const std::string text =
        "# a drive\n"
        "screen 1080 1920\n"
        "dt 0 0.016\n"
        "down 2 0 540 300   # press the wheel\n"
        "move 3 0 600.5 310\n"
        "up 5 0 600.5 310\n"
        "key 6 Escape down\n"
        "focus 7 lost\n"
        "quit 9\n";
    InputScript s = InputScript::Parse(text, "drive.txt");
    EXPECT_EQ(s.screenWidth, 1080);
    ASSERT_EQ(s.pointerEvents.at(3).size(), 1u);
    EXPECT_FLOAT_EQ(s.pointerEvents.at(3)[0].position.x, 600.5f);
    EXPECT_EQ(s.keyEvents.at(6)[0].first, KeyCode::Escape);
    EXPECT_EQ(s.focusEvents.at(7), std::vector<bool>{false});
    EXPECT_EQ(s.quitFrame, 9);
    // The quit on frame 9 counts as the last frame, although the last input event is on frame 7.
    EXPECT_EQ(s.LastFrame(), 9);
    InputScript again = InputScript::Parse(s.ToText(), "again");
    // Compares two written forms and not the text above, so comments and spacing need not survive
    // the trip.
    EXPECT_EQ(again.ToText(), s.ToText());
}

// A recorded frame time writes back to the very same double (a replay that ran on rounded
// times drifted from the drive it replays), and a script naming the last possible frame
// writes only the frames it holds.
TEST(InputScriptTest, FrameTimesWriteBackExactlyAndFarFramesWriteQuickly) {
    InputScript s;
    s.deltaTimes[0] = 1.0 / 60.0;
    // As doubles this sum is slightly more than 0.3, so a writer that rounds to a few digits would
    // not give the same value back.
    s.deltaTimes[1] = 0.1 + 0.2;
    // The largest 32-bit int: a writer stepping through each frame up to it would take billions of
    // steps, and going one past it would overflow.
    s.deltaTimes[2147483647] = 1.0 / 3.0;
    s.quitFrame = 2147483647;
    const InputScript again = InputScript::Parse(s.ToText(), "written");
    EXPECT_EQ(again.deltaTimes, s.deltaTimes);
    EXPECT_EQ(again.quitFrame, 2147483647);
    EXPECT_EQ(again.ToText(), s.ToText());
}

TEST(InputScriptTest, BadLinesNameTheFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"down 1 0 5\n", "drive.txt:1: expected <frame> <id> <x> <y> after 'down'"},
        {"\n\njump 1\n", "drive.txt:3: unknown entry 'jump'"},
        {"key 1 Hyper down\n", "drive.txt:1: unknown key 'Hyper'"},
        {"dt -1 0.1\n", "drive.txt:1: frame and seconds must not be negative"},
        {"quit -9\n", "drive.txt:1: frame must not be negative"},
        {"key -1 Space down\n", "drive.txt:1: frame must not be negative"},
        {"focus -2 lost\n", "drive.txt:1: frame must not be negative"},
        {"up 1 0 5 5 extra\n", "drive.txt:1: unexpected 'extra'"},
    };
    for (auto& [text, expected] : cases) {
        try {
            InputScript::Parse(text, "drive.txt");
            // Records the failure without leaving the loop, so the remaining cases are still
            // tried.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST(InputScriptTest, FeedScalesToTheCurrentScreen) {
    Input::Reset();
    InputScript s = InputScript::Parse("screen 540 960\ndown 0 1 270 480\nmove 1 1 280 480\n", "s");
    // The script was made for 540 by 960 and the screen is twice that, so the press at (270, 480)
    // lands on (540, 960).
    s.Feed(0, 1080, 1920);
    Input::BeginFrame();
    ASSERT_EQ(Input::PointerCount(), 1);
    EXPECT_EQ(Input::GetPointer(0).position, Vector2(540, 960));
    EXPECT_EQ(Input::GetPointer(0).phase, PointerPhase::Began);
    s.Feed(1, 1080, 1920);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetPointer(0).phase, PointerPhase::Moved);
    // The pointer moves from x 270 to 280 in the script; those 10 units become 20 on the doubled
    // screen.
    EXPECT_EQ(Input::GetPointer(0).deltaPosition, Vector2(20, 0));
    // Nothing is fed for this frame, so the pointer stays down and its phase falls back to
    // Stationary.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetPointer(0).phase, PointerPhase::Stationary);
    Input::Reset();
}

}  // namespace input_script_test
