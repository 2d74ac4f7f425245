#include "game/data/Currency.h"

#include <climits>

#include <gtest/gtest.h>

namespace vesper {
namespace {

TEST(Currency, AddsAndStopsAtTheLargestAmount) {
    struct Case {
        int amount, add, expected;
    };
    const Case cases[] = {
        {30, 50, 80},
        {0, 0, 0},
        {INT_MAX - 10, 10, INT_MAX},
        {INT_MAX - 10, 75, INT_MAX},  // a win's reward on a full purse
        {INT_MAX, 1, INT_MAX},
        {500, -40, 500},  // an addition never takes anything away
    };
    for (const Case& c : cases) {
        int amount = c.amount;
        addCurrency(amount, c.add);
        EXPECT_EQ(amount, c.expected) << c.amount << " + " << c.add;
    }
}

}  // namespace
}  // namespace vesper
