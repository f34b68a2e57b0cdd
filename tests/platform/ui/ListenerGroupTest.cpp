/*
 * Checks that a group subscribes to events of different types and that clearing it removes its own
 * subscriptions while the events' other listeners stay in place.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ListenerGroup.h"

using namespace engine;

TEST(ListenerGroup, ClearRemovesTheGroupsListenersAndNoOneElses) {
    Event<> closed;
    Event<std::string> failed;
    int calls = 0;
    // Worth 100 a call, so the sum tells who ran: 102 is this one plus the group's two.
    const int other = closed.AddListener([&] { calls += 100; });

    ListenerGroup group;
    group.Add(closed, [&] { ++calls; });
    group.Add(failed, [&](const std::string&) { ++calls; });
    group.Add(closed, Event<>::Listener{});  // refused by the event, so nothing to remove later
    closed.Invoke();
    failed.Invoke("No fill");
    EXPECT_EQ(calls, 102);

    group.Clear();
    EXPECT_TRUE(group.empty());
    calls = 0;
    closed.Invoke();
    failed.Invoke("No fill");
    EXPECT_EQ(calls, 100);
    EXPECT_TRUE(closed.RemoveListener(other));

    // A cleared group can subscribe again.
    group.Add(failed, [&](const std::string&) { ++calls; });
    failed.Invoke("No fill");
    EXPECT_EQ(calls, 101);
    group.Clear();
    EXPECT_EQ(failed.ListenerCount(), 0);
}
