// CNoPool: lowest free numbers of modules and datum items.
#include "model/base/nopool.h"

#include <gtest/gtest.h>

namespace {

TEST(NoPool, FreshPoolGivesOneUntilUsed)
{
    CNoPool pool;
    // Asking does not reserve the number; it is given again until SetNoState marks it used.
    EXPECT_EQ(pool.GetFreeNo(), 1);
    EXPECT_EQ(pool.GetFreeNo(), 1);
    EXPECT_EQ(pool.entries.GetNodeNum(), 1); // listed once, as free
    pool.SetNoState(1, 1);
    EXPECT_EQ(pool.GetFreeNo(), 2);
}

TEST(NoPool, FreedNumberComesBackFirst)
{
    CNoPool pool;
    for (int32_t n = 1; n <= 3; ++n)
        pool.SetNoState(n, 1);
    // State 0 frees the 2, which is then lower than the untouched 4.
    pool.SetNoState(2, 0);
    EXPECT_EQ(pool.GetFreeNo(), 2);
    pool.SetNoState(2, 1);
    EXPECT_EQ(pool.GetFreeNo(), 4);
}

TEST(NoPool, FullPoolGivesZero)
{
    // A default pool ends at 1000. Zero means that no number is free, so it is never a valid
    // number.
    CNoPool pool;
    for (int32_t n = 1; n <= 1000; ++n)
        pool.SetNoState(n, 1);
    EXPECT_EQ(pool.GetFreeNo(), 0);
    pool.Empty();
    EXPECT_EQ(pool.GetFreeNo(), 1);
}

TEST(NoPool, PoolListFindsByKey)
{
    CNoPoolList pools;
    pools.AddPool(NO_POOL_MODULE, 1000);
    // The second argument is the pool's highest number, so the sixth request below fails.
    CNoPool* lines = pools.AddPool(NO_POOL_DATUM_LINE, 5);
    EXPECT_EQ(pools.FindPool(NO_POOL_DATUM_LINE), lines);
    EXPECT_EQ(pools.GetCursor(), lines);
    EXPECT_EQ(pools.FindPool(NO_POOL_DATUM_PLANE), nullptr);
    for (int32_t n = 1; n <= 5; ++n)
        lines->SetNoState(n, 1);
    EXPECT_EQ(lines->GetFreeNo(), 0);
}

} // namespace
