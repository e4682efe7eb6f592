/*
 * Checks how Event orders, repeats and removes its handlers, and what happens when a handler
 * changes the list while Invoke is running. Handlers are removed by object and method, by token or
 * by function address. A last test pins down StringToHash.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Hash.h"

namespace {

// Listeners share one log, which they do not own, so the order of calls across them is visible.
struct Listener
{
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int value) { log->push_back(name + std::to_string(value)); }
};

TEST(Event, RaisesInOrderWithDuplicatesAndRemovesTheLastMatch)
{
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    engine::Event<int> event;
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));

    log.clear();
    event.Remove(&a, &Listener::OnValue); // the last "a" goes
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
    event.Remove(&b, &Listener::OnValue);
    event.Remove(&b, &Listener::OnValue); // nothing left to remove: no effect
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, RaiseRunsOverASnapshot)
{
    engine::Event<> event;
    int calls = 0;
    engine::EventToken second;
    event.Add([&] {
        ++calls;
        second = event.Add([&] { calls += 100; }); // added during the raise: not called by it
    });
    event.Invoke();
    // Running over the live list would give 101 here.
    EXPECT_EQ(calls, 1);
    event.Remove(second);
    event.Invoke();
    EXPECT_EQ(calls, 2); // the first handler ran again (and added another, not called yet)
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, HandlerRemovingItselfDuringRaiseDoesNotDisturbIt)
{
    engine::Event<> event;
    std::vector<int> order;
    engine::EventToken first;
    // The token is captured by reference because it gets its value only after Add returns.
    first = event.Add([&] {
        order.push_back(1);
        event.Remove(first);
    });
    event.Add([&] { order.push_back(2); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

TEST(Event, FreeFunctionsAreIdentifiedByAddress)
{
    // Static because a member function of a local class cannot use the enclosing function's
    // automatic variables.
    static int s_count = 0;
    struct F
    {
        static void Inc() { ++s_count; }
    };
    engine::Event<> event;
    event.Add(&F::Inc);
    event.Add(&F::Inc);
    event.Remove(&F::Inc);
    event.Invoke();
    EXPECT_EQ(s_count, 1);
}

TEST(Hash, IsStableAndDistinguishesNames)
{
    // Also proves that the hash works at compile time. The value exceeds the int32_t maximum, so
    // the cast wraps it to a negative number.
    static_assert(engine::StringToHash("") == static_cast<std::int32_t>(2166136261u));
    EXPECT_EQ(engine::StringToHash("Shoot"), engine::StringToHash(std::string("Shoot")));
    EXPECT_NE(engine::StringToHash("Shoot"), engine::StringToHash("shoot"));
    EXPECT_EQ(engine::StringToHash("a"), static_cast<std::int32_t>(0xe40c292cu));
}

} // namespace
