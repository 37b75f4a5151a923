// A 64-bit hash of a record's bytes: what tells two writings of a part apart cheaply. Whoever keeps
// the hash of a record (the undo step's comparison, the solid display's notes) uses this one, so that
// a hash taken by one is the hash the other would take of the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vek::records {

// Eight bytes at a step: the records of a large tower come to a hundred megabytes, too many for a
// byte at a step.
inline constexpr uint64_t kHashSeed = 14695981039346656037ull;

inline uint64_t HashStep(uint64_t h, uint64_t w)
{
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// The hash of n bytes, carried on from h. Four lanes take 32 bytes at a step, each its own chain of
// multiplications, so that the steps of one do not wait for the others': every record of a large
// tower is hashed when a command that changed it is compared.
inline uint64_t Hash(const void* data, size_t n, uint64_t h = kHashSeed)
{
    const auto* p = static_cast<const uint8_t*>(data);
    h = HashStep(h, n);
    if (n >= 32) {
        uint64_t lane[4] = { h, h ^ 0x243F6A8885A308D3ull, h ^ 0x13198A2E03707344ull, h ^ 0xA4093822299F31D0ull };
        for (; n >= 32; p += 32, n -= 32) {
            for (int i = 0; i < 4; ++i) {
                uint64_t w;
                std::memcpy(&w, p + 8 * i, 8);
                lane[i] = HashStep(lane[i], w);
            }
        }
        h = HashStep(HashStep(HashStep(HashStep(h, lane[0]), lane[1]), lane[2]), lane[3]);
    }
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = HashStep(h, w);
    }
    if (n > 0) {
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = HashStep(h, w);
    }
    return h;
}

// h carried on by one number.
inline uint64_t Mix(uint64_t h, uint64_t v)
{
    return Hash(&v, sizeof v, h);
}

} // namespace vek::records
