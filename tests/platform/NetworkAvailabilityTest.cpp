/*
 * Checks that availability starts as true, that listeners hear changes only, and that a process
 * state reset restores the start value.
 */
#include "platform/net/NetworkAvailability.h"

#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::NetworkAvailability;

TEST(NetworkAvailabilityTest, ListenersHearEachChangeOnce) {
    engine::ProcessState::Reset();
    EXPECT_TRUE(NetworkAvailability::IsAvailable());
    std::vector<bool> heard;
    engine::ScopedConnection connection =
        NetworkAvailability::Changed().Add([&](bool available) { heard.push_back(available); });

    NetworkAvailability::Report(true);
    NetworkAvailability::Report(false);
    NetworkAvailability::Report(false);
    EXPECT_FALSE(NetworkAvailability::IsAvailable());
    NetworkAvailability::Report(true);
    // Four reports give two entries: the first true matches the starting state and the second
    // false repeats the one before.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    NetworkAvailability::Report(false);
    engine::ProcessState::Reset();
    EXPECT_TRUE(NetworkAvailability::IsAvailable());
}

}  // namespace
