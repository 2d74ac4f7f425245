#pragma once
// Gold and crystals are plain ints in the data store and in their cloud files. Every reward,
// refund and pack adds through here, so a rich player's count stops at the largest int instead
// of wrapping round to a negative amount that the next save would store.
#include <climits>

namespace vesper {

/// amount += add for a non-negative add, stopping at INT_MAX; a negative add changes nothing.
inline void addCurrency(int& amount, int add) {
    if (add <= 0) return;
    amount = amount > INT_MAX - add ? INT_MAX : amount + add;
}

}  // namespace vesper
