// CMemBuffer: a growable in-memory byte stream with one position and one mark, in the archive's byte layout.
#pragma once

#include "platform/text.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>

// Numbers are little-endian (byte 1, word 2, integer 4, double 8 bytes, a point three doubles);
// strings are code page 936 bytes after the archive's length prefix (platform/archive.h), so
// model objects turn into bytes and back without a file: pipe messages and uploads of the
// collaboration client, and the part features that the part editor copies and pastes.
//
// Invariant: 0 <= position <= length <= capacity, mark <= length. Reads never go past the
// length: a read that does not fit returns false and changes neither the position nor the
// destination.
class CMemBuffer {
public:
    // Growth step: the least number of bytes by which the block grows (1024 for the
    // tower's exchange buffer and the pipe messages; 0 grows by exactly what is needed).
    explicit CMemBuffer(int32_t growthStep = 1024);
    virtual ~CMemBuffer();
    CMemBuffer(const CMemBuffer&) = delete;
    CMemBuffer& operator=(const CMemBuffer&) = delete;

    // Frees the block; length, capacity, position and mark become 0.
    void ClearBuffer();
    char* GetBufferPtr() { return m_data.get(); }
    const char* GetBufferPtr() const { return m_data.get(); }
    int32_t GetLength() const { return m_length; }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetGrowthStep() const { return m_growthStep; }
    int32_t GetCursorPosition() const { return m_position; }
    int32_t GetRemnantSize() const { return m_length - m_position; }

    void SeekToBegin() { m_position = 0; }
    // Moves to n when 0 <= n <= length; otherwise nothing changes.
    void SeekPosition(int32_t n);
    void MarkPosition() { m_mark = m_position; }
    void ExchangePosMark();

    // n bytes from the position; false (nothing changes) when n <= 0 or fewer bytes remain.
    bool Read(void* destination, int32_t n);
    // n bytes at the position, overwriting or extending, growing the block when needed.
    // Returns the new length, or 0 (nothing written) when n <= 0. The source may lie
    // inside this buffer's own block. Throws std::bad_alloc when the block cannot grow
    // (also beyond 2 GiB); the buffer is then unchanged.
    int32_t Write(const void* source, int32_t n);

    // ---- typed reads: each reads its whole value or nothing --------------------------
    template <class I>
        requires(std::is_integral_v<I> && sizeof(I) == 1)
    bool ReadByte(I* value) { return Read(value, 1); }
    template <class I>
        requires(std::is_integral_v<I> && sizeof(I) == 2)
    bool ReadWord(I* value) { return ReadLE(value); }
    template <class I>
        requires(std::is_integral_v<I> && sizeof(I) == 4)
    bool ReadInteger(I* value) { return ReadLE(value); }
    // 4 bytes as they stand into the place given.
    bool ReadDword(void* destination) { return Read(destination, 4); }
    bool ReadDouble(double* value);
    bool ReadDoubleTo(double* value) { return ReadDouble(value); }
    // Three doubles into xyz[0..2].
    bool ReadPoint(double xyz[3]);
    template <class P>
        requires requires(P& p) { p.x = 0.0; p.y = 0.0; p.z = 0.0; }
    bool ReadPoint(P& point)
    {
        double xyz[3];
        if (!ReadPoint(xyz))
            return false;
        point.x = xyz[0];
        point.y = xyz[1];
        point.z = xyz[2];
        return true;
    }

    // ---- typed writes; each returns the new length ----------------------------------
    int32_t WriteByte(int32_t value);                 // the low byte
    int32_t WriteWord(int32_t value);                 // the low 16 bits
    int32_t WriteWordFrom(const void* source) { return Write(source, 2); }
    int32_t WriteInteger(int32_t value);
    int32_t WriteIntegerFrom(const int32_t* value) { return WriteInteger(*value); }
    int32_t WriteDword(const void* source) { return Write(source, 4); }
    int32_t WriteDouble(double value);
    int32_t WriteDoubleFrom(const double* value) { return WriteDouble(*value); }
    int32_t WritePoint(const double xyz[3]);
    template <class P>
        requires requires(const P& p) { double(p.x) + double(p.y) + double(p.z); }
    int32_t WritePoint(const P& point)
    {
        const double xyz[3] = {double(point.x), double(point.y), double(point.z)};
        return WritePoint(xyz);
    }

    // ---- strings ---------------------------------------------------------------------
    // Writes a UTF-8 text as code page 936 bytes after the length prefix (a null text is
    // the empty text). Throws CArchiveException(badFormat) for a character that code page
    // 936 lacks; nothing is written then.
    int32_t WriteString(const char* text);
    // The same form with the bytes as they are, without conversion.
    int32_t WriteRawString(const void* bytes, int32_t n);

    static constexpr int32_t kWideStringMark = -1;
    static constexpr int32_t kStringError = -2;
    // Reads a length prefix: the length in bytes, kWideStringMark after the mark of a
    // UTF-16 string (only the 0xFF and the mark word are consumed), or kStringError when
    // the prefix is cut off or malformed or its text is longer than the bytes that remain
    // (nothing is consumed then). So a length returned here can be read in full.
    int32_t ReadStringLength();
    // Reads a whole string (narrow or UTF-16) into UTF-8 text. False when the prefix or the
    // text is cut off or the bytes are no text of their code page; position and text are
    // then unchanged.
    bool ReadString(CString& text);
    // The framework's form: reads a string and stores its UTF-8 text with a terminating
    // zero in a caller's buffer of bufferSize bytes (cut between characters when it does
    // not fit). Returns the stored length in bytes, or kStringError with nothing consumed
    // when the string cannot be read. Without a buffer only the prefix is consumed, as
    // ReadStringLength does, and its result returned.
    int32_t ReadString(char* buffer, size_t bufferSize);
    // The stored bytes of a string without conversion; the same failures as ReadString.
    bool ReadRawString(std::string& bytes);

private:
    // Stored prefix and text extent of the string at the position; false when unreadable.
    bool PeekString(uint32_t& prefixBytes, uint32_t& textBytes, bool& wide) const;
    template <class I>
    bool ReadLE(I* value)
    {
        uint8_t b[sizeof(I)];
        if (!Read(b, int32_t(sizeof(I))))
            return false;
        std::make_unsigned_t<I> v = 0;
        for (size_t i = 0; i < sizeof(I); ++i)
            v = std::make_unsigned_t<I>(v | (std::make_unsigned_t<I>(b[i]) << (8 * i)));
        *value = I(v);
        return true;
    }

    int32_t m_length = 0;
    int32_t m_capacity = 0;
    int32_t m_position = 0;
    int32_t m_mark = 0;
    std::unique_ptr<char[]> m_data;
    int32_t m_growthStep = 1024;
};
