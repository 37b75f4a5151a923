// A little-endian byte builder for record tests, independent of the archive code: the tests state
// the expected bytes of a file layout with it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <iconv.h>

namespace vektest {

class Bytes {
public:
    Bytes& U8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    Bytes& U16(uint16_t v) { return LE(v, 2); }
    Bytes& I16(int16_t v) { return LE(uint16_t(v), 2); }
    Bytes& U32(uint32_t v) { return LE(v, 4); }
    Bytes& I32(int32_t v) { return LE(uint32_t(v), 4); }
    Bytes& F64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return LE(bits, 8);
    }
    Bytes& Point(double x, double y, double z) { return F64(x).F64(y).F64(z); }
    Bytes& Raw(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
        return *this;
    }
    Bytes& Raw(const std::string& s) { return Raw(s.data(), s.size()); }
    Bytes& Append(const Bytes& other) { return Raw(other.data.data(), other.data.size()); }
    // A fixed field: the bytes (already in file form) zero-padded or cut to n.
    Bytes& Fixed(const std::string& bytes, size_t n)
    {
        std::string f = bytes.substr(0, n);
        f.resize(n, '\0');
        return Raw(f);
    }
    // A fixed text field: the code page 936 form of UTF-8 text, zero-padded to n.
    Bytes& Text(const std::string& utf8, size_t n) { return Fixed(ToCp936(utf8), n); }
    // The framework's string: one length byte below 255, 0xFF + uint16 below 0xFFFE, else
    // 0xFF 0xFFFF + uint32; then the code page 936 bytes of the UTF-8 text.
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
        return Raw(cp);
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

} // namespace vektest
