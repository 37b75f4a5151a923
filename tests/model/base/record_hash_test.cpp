// The hash of record bytes: equal bytes give equal hashes; a change of any one byte, wherever it lies
// (in one of the four lanes or in the tail), a change of length alone, or another starting value
// gives another.
#include "model/base/record_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

using vek::records::Hash;
using vek::records::Mix;

std::vector<uint8_t> Bytes(size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(i * 37 + 11);
    return bytes;
}

TEST(RecordHash, EqualBytesGiveEqualHashes)
{
    for (size_t n : { 0u, 7u, 8u, 31u, 32u, 33u, 100u }) {
        const std::vector<uint8_t> a = Bytes(n), b = Bytes(n);
        EXPECT_EQ(Hash(a.data(), a.size()), Hash(b.data(), b.size())) << n;
    }
}

TEST(RecordHash, EveryByteCounts)
{
    for (size_t n : { 5u, 8u, 31u, 32u, 64u, 71u }) {
        const std::vector<uint8_t> base = Bytes(n);
        std::set<uint64_t> seen { Hash(base.data(), base.size()) };
        for (size_t i = 0; i < n; ++i) {
            std::vector<uint8_t> changed = base;
            changed[i] ^= 0x01;
            EXPECT_TRUE(seen.insert(Hash(changed.data(), changed.size())).second) << n << " byte " << i;
        }
    }
}

TEST(RecordHash, LengthAndStartCount)
{
    std::vector<uint8_t> bytes = Bytes(40);
    const uint64_t whole = Hash(bytes.data(), bytes.size());
    bytes.push_back(0);
    EXPECT_NE(Hash(bytes.data(), bytes.size()), whole);
    EXPECT_NE(Hash(bytes.data(), 40, 1234), whole);
    EXPECT_NE(Mix(whole, 1), Mix(whole, 2));
    EXPECT_EQ(Mix(whole, 7), Mix(whole, 7));
}

} // namespace
