/*
 * Checks that a UIEvent copes with being changed from inside its own callbacks. Listeners added or
 * removed during an Invoke count from the next one, and an event whose storage moves mid-call
 * still reaches its remaining listeners.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/uikit/UIEvent.h"

namespace ui_event_test {

using namespace hitch::platform;

TEST(UIEventTest, ChangesDuringAnInvocationTakeEffectFromTheNext) {
    UIEvent<int> event;
    std::vector<std::string> log;
    int first = 0;
    first = event.AddListener([&](int v) {
        log.push_back("a" + std::to_string(v));
        // `first` is captured by reference because its id is assigned after AddListener returns,
        // and the callback reads it later.
        event.RemoveListener(first);
        event.AddListener([&](int w) { log.push_back("c" + std::to_string(w)); });
    });
    event.AddListener([&](int v) { log.push_back("b" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2", "c2"}));
    EXPECT_EQ(event.ListenerCount(), 2);
}

TEST(UIEventTest, AListenerMayMoveItsOwnEvent) {
    // An event trigger's entries live in a vector that a callback may grow.
    std::vector<UIEvent<>> events(1);
    int ran = 0;
    events[0].AddListener([&] {
        ++ran;
        // Growing to 65 elements outgrows the one-element vector, relocating the event being
        // invoked.
        for (int i = 0; i < 64; ++i) events.emplace_back();
    });
    events[0].AddListener([&] { ++ran; });
    events[0].Invoke();
    EXPECT_EQ(ran, 2);
}

}  // namespace ui_event_test
