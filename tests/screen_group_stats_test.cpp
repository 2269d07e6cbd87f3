// The group figures of the main screen (first, last and number of members of
// each group) as the one-pass computation gives them, against a count of
// each group on its own.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "screen/group_stats.h"
#include "store/address_list.h"

namespace {

TEST(GroupStats, OnePassMatchesEachGroupCountedAlone) {
  auto owned = std::make_unique<store::AddressList>();
  store::AddressList& list = *owned;
  std::mt19937 rng(7);
  for (int n : {0, 1, 2, 17, 400}) {
    store::ResetList(list);
    list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
    for (int i = 1; i <= n; ++i) {
      auto r = std::make_unique<store::AddressRecord>();
      // Sparse groups too, so that some stay empty in small lists.
      store::SetGruppen(*r, static_cast<uint32_t>(rng() & rng() & 0x1FF));
      list.Slots[static_cast<size_t>(i)] = std::move(r);
    }
    list.AddressCount = n;
    screen::ComputeAllGroupStats(list);
    const auto together = screen::GroupStats;
    for (int g = 1; g <= 10; ++g) {
      screen::ComputeGroupStats(list, g);
      const screen::GroupStat& alone = screen::GroupStats[static_cast<size_t>(g)];
      const screen::GroupStat& one = together[static_cast<size_t>(g)];
      EXPECT_EQ(one.first, alone.first) << "n=" << n << " group " << g;
      EXPECT_EQ(one.last, alone.last) << "n=" << n << " group " << g;
      EXPECT_EQ(one.count, alone.count) << "n=" << n << " group " << g;
    }
    if (n == 400) {
      EXPECT_GT(together[1].count, 0);
      EXPECT_EQ(together[10].count, 400);
    }
  }
  store::ResetList(list);
}

}  // namespace
