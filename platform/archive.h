// CArchive: the framework's binary archive over a file or memory, with its length-prefixed strings.
#pragma once

#include "platform/text.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// A failure of the archive itself: data that ends early, a malformed field, a file that cannot be
// opened or written. The text is the message to show the user.
class CArchiveException : public std::runtime_error {
public:
    enum Cause {
        generic = 1,
        readOnly,    // writing to a loading archive
        endOfFile,   // reading past the end of the data
        writeOnly,   // reading from a storing archive
        badFormat,   // a length or text that cannot be right
        openFailed,  // the file cannot be opened for reading
        writeFailed, // the file cannot be written
    };
    CArchiveException(Cause cause, const CString& text) : std::runtime_error(text.Str()), m_cause(cause) {}
    Cause GetCause() const { return m_cause; }
    CString GetText() const { return CString(what()); }

    Cause m_cause;
};

// The framework's string length prefix, shared with the memory stream. A length L < 255 takes one
// byte; L < 0xFFFE the byte 0xFF and a uint16; otherwise 0xFF, the uint16 0xFFFF and a uint32.
// A uint16 0xFFFE after the first 0xFF marks a UTF-16 string whose length (in 2-byte units)
// follows in the same scheme.
struct StringLengthPrefix {
    uint32_t length = 0; // bytes, or UTF-16 units when wide
    bool wide = false;
    size_t prefixBytes = 0; // bytes the prefix takes, mark included
};

inline constexpr size_t kMaxStringLengthPrefix = 7;

// Writes the prefix for a string of `length` bytes into out; returns its size (1, 3 or 7).
size_t EncodeStringLengthPrefix(uint32_t length, uint8_t out[kMaxStringLengthPrefix]);
// Appends the prefix to a byte vector.
void AppendStringLengthPrefix(std::vector<uint8_t>& out, uint32_t length);
// Reads a prefix from the first `available` bytes of data. `prefix` is set only on ok.
enum class PrefixStatus {
    ok,
    truncated, // the bytes end inside the prefix
    malformed, // a second wide mark after the first
};
PrefixStatus DecodeStringLengthPrefix(const uint8_t* data, size_t available, StringLengthPrefix& prefix);

// The archive either loads (reads) or stores (writes); it never does both. Numbers are
// little-endian; strings are code page 936 with the length prefix above; memory text is UTF-8.
//
// A file archive in load mode reads the whole file at construction. In store mode it collects
// the bytes and writes the file atomically on Close(): a failed or abandoned save leaves the old
// file untouched. Destroying a storing file archive without Close() discards the data when an
// exception is unwinding and writes it otherwise (then without a report: call Close()).
class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // Memory archive: store mode collects bytes (see Bytes()); load mode over no data.
    explicit CArchive(Mode mode);
    // Memory archive in load mode over a copy of the bytes.
    explicit CArchive(std::span<const uint8_t> bytes);
    explicit CArchive(std::vector<uint8_t>&& bytes);
    // File archive. Throws CArchiveException(openFailed) when a file to load cannot be read.
    CArchive(Mode mode, const std::filesystem::path& path);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    const std::filesystem::path& GetFilePath() const { return m_path; }

    // Bytes read or written so far, and the whole length (of the data being read, or written so far).
    uint64_t GetPosition() const { return m_pos; }
    uint64_t GetLength() const { return m_data.size(); }
    uint64_t GetRemaining() const { return m_data.size() - m_pos; }
    bool IsAtEnd() const { return m_pos >= m_data.size(); }

    // Store mode over a file: writes the file atomically; throws CArchiveException(writeFailed).
    // Any mode: ends the archive; later calls do nothing.
    void Close();
    // Ends the archive without writing anything.
    void Abort();

    // The bytes of a memory archive (what was written, or what is being read).
    const std::vector<uint8_t>& Bytes() const { return m_data; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_data); }

    // Raw bytes. Read throws CArchiveException(endOfFile) when fewer than n bytes remain. The
    // common case, a storing archive with room left or a loading one with the bytes there, is
    // done inline: a save or a load calls these a few hundred times per object.
    void Write(const void* data, size_t n)
    {
        if (m_mode == store && m_data.capacity() - m_data.size() >= n) {
            const auto* bytes = static_cast<const uint8_t*>(data);
            m_data.insert(m_data.end(), bytes, bytes + n);
            m_pos = m_data.size();
            return;
        }
        WriteGrowing(data, n);
    }
    void Read(void* data, size_t n)
    {
        if (m_mode == load && n <= m_data.size() - m_pos) {
            if (n)
                std::memcpy(data, m_data.data() + m_pos, n);
            m_pos += n;
            return;
        }
        ReadFailed();
    }
    void Skip(size_t n);
    // Overwrites bytes already written (store mode), e.g. a count fixed after its records.
    void PatchBytes(uint64_t position, const void* data, size_t n);
    void PatchInt32(uint64_t position, int32_t value);

    void WriteInt8(int8_t v) { Write(&v, 1); }
    void WriteUInt8(uint8_t v) { Write(&v, 1); }
    void WriteInt16(int16_t v) { WriteLE(static_cast<uint16_t>(v)); }
    void WriteUInt16(uint16_t v) { WriteLE(v); }
    void WriteInt32(int32_t v) { WriteLE(static_cast<uint32_t>(v)); }
    void WriteUInt32(uint32_t v) { WriteLE(v); }
    void WriteInt64(int64_t v) { WriteLE(static_cast<uint64_t>(v)); }
    void WriteUInt64(uint64_t v) { WriteLE(v); }
    void WriteFloat(float v) { WriteLE(std::bit_cast<uint32_t>(v)); }
    void WriteDouble(double v) { WriteLE(std::bit_cast<uint64_t>(v)); }

    int8_t ReadInt8();
    uint8_t ReadUInt8();
    int16_t ReadInt16() { return static_cast<int16_t>(ReadLE<uint16_t>()); }
    uint16_t ReadUInt16() { return ReadLE<uint16_t>(); }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadLE<uint32_t>()); }
    uint32_t ReadUInt32() { return ReadLE<uint32_t>(); }
    int64_t ReadInt64() { return static_cast<int64_t>(ReadLE<uint64_t>()); }
    uint64_t ReadUInt64() { return ReadLE<uint64_t>(); }
    float ReadFloat() { return std::bit_cast<float>(ReadLE<uint32_t>()); }
    double ReadDouble() { return std::bit_cast<double>(ReadLE<uint64_t>()); }

    // Strings in the framework's form: the text is converted to code page 936 and written with
    // its length prefix. Reading converts back to UTF-8 (UTF-16 strings too). A character with no
    // code page 936 form, invalid stored bytes or a length beyond the remaining data throw
    // CArchiveException(badFormat); a prefix cut off by the end throws endOfFile.
    void WriteString(const CString& text);
    CString ReadString();
    // The same form with the stored bytes as they are, without code page conversion (a UTF-16
    // string comes back in code page 936).
    void WriteRawString(std::string_view bytes);
    std::string ReadRawString();

    // Fixed-width text fields (char[width] in the record): the code page 936 form, cut at a
    // character boundary to width - 1 bytes so the field always ends with a NUL, zero-padded.
    // Reading takes the bytes before the first NUL; a character cut by the field's end is dropped.
    void WriteFixedText(const CString& text, size_t width);
    CString ReadFixedText(size_t width);

    CArchive& operator<<(int8_t v) { WriteInt8(v); return *this; }
    CArchive& operator<<(uint8_t v) { WriteUInt8(v); return *this; }
    CArchive& operator<<(char v) { WriteInt8(static_cast<int8_t>(v)); return *this; }
    CArchive& operator<<(int16_t v) { WriteInt16(v); return *this; }
    CArchive& operator<<(uint16_t v) { WriteUInt16(v); return *this; }
    CArchive& operator<<(int32_t v) { WriteInt32(v); return *this; }
    CArchive& operator<<(uint32_t v) { WriteUInt32(v); return *this; }
    CArchive& operator<<(int64_t v) { WriteInt64(v); return *this; }
    CArchive& operator<<(uint64_t v) { WriteUInt64(v); return *this; }
    CArchive& operator<<(float v) { WriteFloat(v); return *this; }
    CArchive& operator<<(double v) { WriteDouble(v); return *this; }
    CArchive& operator<<(const CString& v) { WriteString(v); return *this; }

    CArchive& operator>>(int8_t& v) { v = ReadInt8(); return *this; }
    CArchive& operator>>(uint8_t& v) { v = ReadUInt8(); return *this; }
    CArchive& operator>>(char& v) { v = static_cast<char>(ReadInt8()); return *this; }
    CArchive& operator>>(int16_t& v) { v = ReadInt16(); return *this; }
    CArchive& operator>>(uint16_t& v) { v = ReadUInt16(); return *this; }
    CArchive& operator>>(int32_t& v) { v = ReadInt32(); return *this; }
    CArchive& operator>>(uint32_t& v) { v = ReadUInt32(); return *this; }
    CArchive& operator>>(int64_t& v) { v = ReadInt64(); return *this; }
    CArchive& operator>>(uint64_t& v) { v = ReadUInt64(); return *this; }
    CArchive& operator>>(float& v) { v = ReadFloat(); return *this; }
    CArchive& operator>>(double& v) { v = ReadDouble(); return *this; }
    CArchive& operator>>(CString& v) { v = ReadString(); return *this; }

private:
    template <class U>
    void WriteLE(U v)
    {
        uint8_t b[sizeof(U)];
        for (size_t i = 0; i < sizeof(U); ++i)
            b[i] = static_cast<uint8_t>(v >> (8 * i));
        Write(b, sizeof(U));
    }
    template <class U>
    U ReadLE()
    {
        uint8_t b[sizeof(U)];
        Read(b, sizeof(U));
        U v = 0;
        for (size_t i = 0; i < sizeof(U); ++i)
            v |= static_cast<U>(static_cast<U>(b[i]) << (8 * i));
        return v;
    }
    void RequireLoading() const;
    void RequireStoring() const;
    // Write when the buffer must grow first, or the archive does not store (it throws then).
    void WriteGrowing(const void* data, size_t n);
    // Read that cannot be done: the archive does not load, or fewer bytes remain; throws.
    [[noreturn]] void ReadFailed() const;
    uint32_t ReadLengthPrefix(bool& wide);

    Mode m_mode;
    bool m_isFile = false;
    bool m_closed = false;
    std::filesystem::path m_path;
    std::vector<uint8_t> m_data;
    size_t m_pos = 0;
};
