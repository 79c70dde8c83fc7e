/*
 * Checks that a listener list stays steady while its listeners are being told. Listeners here are
 * plain callbacks that Notify runs through a lambda, and they record what they hear, change the
 * list or throw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/framework/ListenerList.h"

namespace listener_list_test {

using namespace hitch::platform;

namespace {

struct Listener {
    std::function<void()> told;
};

}  // namespace

TEST(ListenerListTest, ListenersChangingTheListWhileToldWaitForTheNextNotice) {
    ListenerList<Listener> list("test listener");
    std::vector<std::string> heard;
    int second = 0;
    // The lambda captures first by reference inside its own initialiser. That works because the id
    // is read during Notify, when Add has long returned.
    const int first = list.Add({[&] {
        heard.push_back("first");
        list.Remove(first);  // itself
        list.Remove(second);
        list.Add({[&] { heard.push_back("late"); }});
    }});
    second = list.Add({[&] { heard.push_back("second"); }});
    list.Remove(12345);  // unknown: ignored
    list.Notify([](Listener& l) { l.told(); });
    // The second listener was removed during this round and is still told, while the late one has
    // to wait. After the round two are gone and one has joined, so Count is 1.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    heard.clear();
    list.Notify([](Listener& l) { l.told(); });
    EXPECT_EQ(heard, (std::vector<std::string>{"late"}));
    EXPECT_EQ(list.Count(), 1u);
}

TEST(ListenerListTest, AThrowingListenerIsLoggedByNameAndTheOthersAreStillTold) {
    ListenerList<Listener> list("test listener");
    int told = 0;
    list.Add({[] { throw std::runtime_error("broken"); }});
    list.Add({[&] { ++told; }});
    std::vector<std::string> errors;
    // The debug listener is shared by the whole process, so the previous one is put back before
    // the expectations, where a failed ASSERT would return early.
    const Debug::Listener previous = Debug::SetListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    list.Notify([](Listener& l) { l.told(); });
    Debug::SetListener(previous);
    EXPECT_EQ(told, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("test listener"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("broken"), std::string::npos) << errors[0];
}

}  // namespace listener_list_test
