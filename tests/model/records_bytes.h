// The byte builder of the node and angle record tests, and the version helpers they share.
#pragma once

#include "record_bytes.h"
#include "model/tower/tower.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>


namespace recordtest {

using vektest::Bytes;

// The tests' own version order: dot-separated numbers compared field by field.
inline bool VersionAtLeast(const std::string& v, const std::string& gate)
{
    std::istringstream a(v), b(gate);
    for (int i = 0; i < 4; ++i) {
        std::string fa, fb;
        std::getline(a, fa, '.');
        std::getline(b, fb, '.');
        long na = std::atol(fa.c_str()), nb = std::atol(fb.c_str());
        if (na != nb)
            return na > nb;
    }
    return true;
}

// 2520201 -> "2.52.02.01".
inline std::string VersionText(int32_t v)
{
    char text[32];
    std::snprintf(
        text, sizeof text, "%d.%02d.%02d.%02d", v / 1000000, v / 10000 % 100, v / 100 % 100, v % 100);
    return text;
}

// Makes v the version of the file the tower reads or writes.
inline void SetVersion(CTower& tower, const std::string& v)
{
    std::memset(tower.m_sVersion, 0, sizeof tower.m_sVersion);
    std::strncpy(tower.m_sVersion, v.c_str(), sizeof tower.m_sVersion - 1);
}
inline void SetVersion(CTower& tower, int32_t v) { SetVersion(tower, VersionText(v)); }

} // namespace recordtest
