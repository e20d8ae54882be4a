#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "toolkit/pools/FifoRing.h"

using Orlemby::Pools::FifoRing;

// Random pushes and pops against a deque, growing the room now and then, also while the ring
// is wrapped around its end: the order and the size stay the deque's.
TEST(FifoRingTest, KeepsTheOrderThroughWrapsAndGrowth) {
    FifoRing<int> ring;
    std::deque<int> expected;
    std::mt19937 random(7);
    int next = 0;
    for (int step = 0; step < 20000; ++step) {
        const bool push = expected.empty() || random() % 100 < 55;
        if (push) {
            ring.Reserve(expected.size() + 1);
            ring.Push(next);
            expected.push_back(next++);
        } else {
            ASSERT_EQ(ring.Pop(), expected.front()) << "step " << step;
            expected.pop_front();
        }
        ASSERT_EQ(ring.Size(), expected.size());
        ASSERT_EQ(ring.Empty(), expected.empty());
    }
    EXPECT_GT(expected.size(), 100u);  // the ring grew several times on the way
}
