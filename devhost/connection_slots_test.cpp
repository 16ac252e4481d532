/*
 * Checks both bounds of ConnectionSlots, and that moving a slot neither frees it nor frees it
 * twice.
 */
#include "connection_slots.h"

#include <gtest/gtest.h>

#include <vector>

namespace devhost {
namespace {

TEST(ConnectionSlots, BoundedInAllAndPerAddress) {
    ConnectionSlots slots(3, 2);
    std::vector<ConnectionSlots::Slot> held;
    held.push_back(*slots.Take("a"));
    held.push_back(*slots.Take("a"));
    EXPECT_FALSE(slots.Take("a")) << "a third from one address";
    held.push_back(*slots.Take("b"));
    EXPECT_FALSE(slots.Take("c")) << "a fourth in all";
    // The vector shifts its elements down by move assignment, which gives back one "a" and leaves
    // one "a" and one "b".
    held.erase(held.begin());
    std::optional<ConnectionSlots::Slot> again = slots.Take("c");
    EXPECT_TRUE(again) << "a slot given back is free again";
    // Refused by the total: "a", "b" and "c" fill all three.
    EXPECT_FALSE(slots.Take("a"));
}

TEST(ConnectionSlots, MovedSlotGivesBackOnce) {
    ConnectionSlots slots(1, 1);
    {
        std::optional<ConnectionSlots::Slot> first = slots.Take("a");
        ASSERT_TRUE(first);
        ConnectionSlots::Slot moved(std::move(*first));
        first.reset();
        EXPECT_FALSE(slots.Take("a")) << "the moved slot is still held";
    }
    EXPECT_TRUE(slots.Take("a"));
}

}  // namespace
}  // namespace devhost
