#include <gtest/gtest.h>

#include <cmath>

#include "engine/serial/net_dictionary.h"
#include "engine/serial/net_list.h"

TEST(NetList, GrowsAndCountsLikeThePlatformsList) {
    eng::NetList<int> list;
    std::vector<int> capacities;
    for (int i = 0; i < 9; ++i) {
        list.Add(i);
        capacities.push_back(list.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 16}));
    EXPECT_EQ(list.version(), 9);
    list.Set(0, 42);
    EXPECT_EQ(list.version(), 10);
    EXPECT_THROW(eng::NetList<int>::restore({1, 2, 3}, 2, 0), std::invalid_argument);
}

TEST(NetDictionary, BucketsSlotsAndKeysLikeThePlatformsMap) {
    eng::NetDictionary<float, int> map;
    EXPECT_EQ(map.hashSize(), 0);
    std::vector<int> sizes;
    for (int i = 0; i < 40; ++i) {
        map.Add(static_cast<float>(i), i);
        if (sizes.empty() || sizes.back() != map.hashSize()) sizes.push_back(map.hashSize());
    }
    EXPECT_EQ(sizes, (std::vector<int>{3, 7, 17, 37, 89}));
    // Removed slots are reused, most recently freed first.
    map.Remove(5);
    map.Remove(9);
    map.Add(100, 0);
    map.Add(200, 0);
    auto keys = map.keys();
    EXPECT_EQ(keys[5], 200);
    EXPECT_EQ(keys[9], 100);
    EXPECT_EQ(map.hashSize(), 89);
    EXPECT_THROW(map.Add(100, 1), std::invalid_argument);

    // NaN is one key; 0 and -0 are one key.
    map.Add(std::nanf(""), 1);
    EXPECT_TRUE(map.ContainsKey(-std::nanf("")));
    EXPECT_THROW(map.Add(-0.0f, 1), std::invalid_argument);

    // A map read back keeps the stream's bucket count until it must grow.
    auto read = eng::NetDictionary<float, int>::restore(3, 12, {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    EXPECT_EQ(read.hashSize(), 7);
    EXPECT_EQ(read.version(), 12);
}
