// A little-endian byte builder for the node and angle record tests, independent of the archive code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <iconv.h>

namespace recordtest {

class Bytes {
public:
    Bytes& U8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    Bytes& I16(int16_t v) { return LE(uint16_t(v), 2); }
    Bytes& U16(uint16_t v) { return LE(v, 2); }
    Bytes& I32(int32_t v) { return LE(uint32_t(v), 4); }
    Bytes& U32(uint32_t v) { return LE(v, 4); }
    Bytes& F64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return LE(bits, 8);
    }
    Bytes& Point(double x, double y, double z) { return F64(x).F64(y).F64(z); }
    // A fixed field: the bytes (already in file form) zero-padded to n.
    Bytes& Fixed(const std::string& bytes, size_t n)
    {
        std::string f = bytes.substr(0, n);
        f.resize(n, '\0');
        data.insert(data.end(), f.begin(), f.end());
        return *this;
    }
    // A fixed text field: the code page 936 form of UTF-8 text, zero-padded to n.
    Bytes& Text(const std::string& utf8, size_t n) { return Fixed(ToCp936(utf8), n); }
    // The framework's string: one length byte below 255, 0xFF + uint16 below 0xFFFE, else
    // 0xFF 0xFFFF + uint32; then the code page 936 bytes.
    Bytes& Str(const std::string& utf8)
    {
        std::string cp = ToCp936(utf8);
        size_t n = cp.size();
        if (n < 255)
            U8(uint8_t(n));
        else if (n < 0xFFFE)
            U8(0xFF).U16(uint16_t(n));
        else
            U8(0xFF).U16(0xFFFF).U32(uint32_t(n));
        data.insert(data.end(), cp.begin(), cp.end());
        return *this;
    }

    static std::string ToCp936(const std::string& utf8)
    {
        iconv_t cd = iconv_open("CP936", "UTF-8");
        std::string out(utf8.size() * 2 + 4, '\0');
        char* in = const_cast<char*>(utf8.data());
        size_t inLeft = utf8.size();
        char* o = out.data();
        size_t outLeft = out.size();
        iconv(cd, &in, &inLeft, &o, &outLeft);
        iconv_close(cd);
        out.resize(out.size() - outLeft);
        return out;
    }

    std::vector<uint8_t> data;

private:
    Bytes& LE(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            data.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
};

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

} // namespace recordtest
