// One direction-neutral reader/writer over a memory stream, so that each record of the model image
// names its fields once, in image order, for both directions.
#pragma once

#include "geometry/entities/point3d.h"
#include "model/base/membuffer.h"
#include "platform/text.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

// A cut or damaged image: thrown by a read that does not fit, caught by ReadModelImage.
struct ImageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CImageIO {
public:
    CImageIO(CMemBuffer& buffer, bool storing) : m_buf(buffer), m_storing(storing) {}
    bool Storing() const { return m_storing; }
    bool Loading() const { return !m_storing; }
    CMemBuffer& Buffer() { return m_buf; }

    void I32(int32_t& v);
    void U32(uint32_t& v);
    void Word(int16_t& v);
    void Word(uint16_t& v);
    // A word held in a wider member (flags and small codes).
    void WordOf(int32_t& v);
    void Byte(char& v);
    void ByteOf(int32_t& v);
    void Dbl(double& v);
    void Pt(f3dPoint& p);
    // Archive text into a UTF-8 field of `room` bytes (cut between characters).
    void Text(char* field, size_t room);
    void Text(CString& text);
    // A fixed run of width code page 936 bytes, zero-padded; read: up to the first zero.
    void Fixed(CString& text, size_t width);
    // Eight bytes as two int32 in order.
    void Fixed8(int32_t& a, int32_t& b);
    // A count of records: written as given; read and checked against what the remaining bytes can
    // hold at minRecordBytes each, so a hostile count is refused before any loop runs.
    int32_t Count(int32_t n, size_t minRecordBytes);

    // Reads a value that the caller stores its own way.
    int32_t ReadI32() { int32_t v = 0; I32(v); return v; }
    [[noreturn]] static void Cut(const char* what);
    [[noreturn]] static void NotFinite(const char* what);

private:
    CMemBuffer& m_buf;
    bool m_storing;
};
