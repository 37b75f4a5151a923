// CArchive: raw and typed reads and writes, the string length prefix, and file commit.
#include "platform/archive.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/huge_pages.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

// The plain (not wide) length forms.
PrefixStatus DecodePlain(const uint8_t* data, size_t available, uint32_t& length, size_t& used, bool& wideMark)
{
    wideMark = false;
    if (available < 1)
        return PrefixStatus::truncated;
    if (data[0] < 0xFF) {
        length = data[0];
        used = 1;
        return PrefixStatus::ok;
    }
    if (available < 3)
        return PrefixStatus::truncated;
    uint16_t word = Le16(data + 1);
    if (word == 0xFFFE) {
        wideMark = true;
        used = 3;
        return PrefixStatus::ok;
    }
    if (word < 0xFFFF) {
        length = word;
        used = 3;
        return PrefixStatus::ok;
    }
    if (available < 7)
        return PrefixStatus::truncated;
    length = Le32(data + 3);
    used = 7;
    return PrefixStatus::ok;
}

// The buffers of the last large archives written on this thread, kept for the next ones. Their
// pages are mapped already: a save of a large model into fresh memory spends most of its time
// having the system map and clear them, more than writing its bytes. Two are kept, so that two
// images of a large model written one inside the other (a design's undo step within a command's)
// both find mapped pages.
constexpr size_t kSpareFrom = size_t(1) << 20;
constexpr size_t kSpareUpTo = size_t(1) << 30;
constexpr size_t kSpares = 2;
thread_local std::vector<uint8_t> tSpares[kSpares];

// Room for `need` bytes. A buffer that passes 1 MiB takes the largest spare when that is larger;
// a large buffer grows eightfold (the part not yet written costs no memory until it is), so that
// a large save moves its bytes once or twice, not ten times.
void GrowStoreBuffer(std::vector<uint8_t>& data, size_t need)
{
    const size_t cap = data.capacity();
    std::vector<uint8_t>* spare = &tSpares[0];
    for (std::vector<uint8_t>& s : tSpares)
        if (s.capacity() > spare->capacity())
            spare = &s;
    if (need >= kSpareFrom && spare->capacity() > cap) {
        spare->assign(data.begin(), data.end());
        data.swap(*spare);
        std::vector<uint8_t>().swap(*spare);
        if (data.capacity() >= need)
            return;
    }
    data.reserve(std::max({need, cap < kSpareFrom ? 2 * cap : 8 * cap, size_t(4096)}));
    // The pages not yet written, mapped 2 MiB at a time when they are.
    if (data.capacity() >= kSpareFrom)
        AdviseHugePages(data.data() + data.size(), data.capacity() - data.size());
}

// Keeps the buffer of a finished store archive as a spare when it is large and larger than the
// smallest spare held.
void KeepAsSpare(std::vector<uint8_t>& data)
{
    const size_t cap = data.capacity();
    std::vector<uint8_t>* smallest = &tSpares[0];
    for (std::vector<uint8_t>& s : tSpares)
        if (s.capacity() < smallest->capacity())
            smallest = &s;
    if (cap < kSpareFrom || cap > kSpareUpTo || cap <= smallest->capacity())
        return;
    data.clear();
    smallest->swap(data);
}

[[noreturn]] void ThrowEndOfFile() { throw CArchiveException(CArchiveException::endOfFile, "文件意外结束,数据不完整"); }

[[noreturn]] void ThrowBadText()
{
    throw CArchiveException(CArchiveException::badFormat, "文件中的文字编码有误,数据可能已损坏");
}

} // namespace

size_t EncodeStringLengthPrefix(uint32_t length, uint8_t out[kMaxStringLengthPrefix])
{
    if (length < 0xFF) {
        out[0] = static_cast<uint8_t>(length);
        return 1;
    }
    out[0] = 0xFF;
    if (length < 0xFFFE) {
        out[1] = static_cast<uint8_t>(length);
        out[2] = static_cast<uint8_t>(length >> 8);
        return 3;
    }
    out[1] = 0xFF;
    out[2] = 0xFF;
    for (int i = 0; i < 4; ++i)
        out[3 + i] = static_cast<uint8_t>(length >> (8 * i));
    return 7;
}

void AppendStringLengthPrefix(std::vector<uint8_t>& out, uint32_t length)
{
    uint8_t prefix[kMaxStringLengthPrefix];
    size_t n = EncodeStringLengthPrefix(length, prefix);
    out.insert(out.end(), prefix, prefix + n);
}

PrefixStatus DecodeStringLengthPrefix(const uint8_t* data, size_t available, StringLengthPrefix& prefix)
{
    uint32_t length = 0;
    size_t used = 0;
    bool wideMark = false;
    PrefixStatus status = DecodePlain(data, available, length, used, wideMark);
    if (status != PrefixStatus::ok)
        return status;
    if (!wideMark) {
        prefix = {length, false, used};
        return PrefixStatus::ok;
    }
    size_t inner = 0;
    status = DecodePlain(data + used, available - used, length, inner, wideMark);
    if (status != PrefixStatus::ok)
        return status;
    if (wideMark)
        return PrefixStatus::malformed;
    prefix = {length, true, used + inner};
    return PrefixStatus::ok;
}

CArchive::CArchive(Mode mode) : m_mode(mode) {}

CArchive::CArchive(std::span<const uint8_t> bytes) : m_mode(load), m_data(bytes.begin(), bytes.end()) {}

CArchive::CArchive(std::vector<uint8_t>&& bytes) : m_mode(load), m_data(std::move(bytes)) {}

CArchive::CArchive(Mode mode, const std::filesystem::path& path) : m_mode(mode), m_isFile(true), m_path(path)
{
    if (mode == load) {
        std::string error;
        if (!ReadWholeFile(path, m_data, &error))
            throw CArchiveException(CArchiveException::openFailed, FormatText("无法打开文件%s", path.string()));
    }
}

CArchive::~CArchive()
{
    if (m_mode != store)
        return;
    // A save that failed part-way (an exception unwinding) leaves the old file.
    if (!m_closed && m_isFile && std::uncaught_exceptions() == 0)
        WriteFileAtomically(m_path, m_data);
    KeepAsSpare(m_data);
}

void CArchive::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_isFile && m_mode == store) {
        std::string error;
        if (!WriteFileAtomically(m_path, m_data, &error))
            throw CArchiveException(CArchiveException::writeFailed,
                                    FormatText("文件%s写入失败(%s)", m_path.string(), error));
    }
}

void CArchive::Abort() { m_closed = true; }

void CArchive::RequireLoading() const
{
    if (m_mode != load)
        throw CArchiveException(CArchiveException::writeOnly, "试图从写入中的文档读取数据");
}

void CArchive::RequireStoring() const
{
    if (m_mode != store)
        throw CArchiveException(CArchiveException::readOnly, "试图向只读的文档写入数据");
}

void CArchive::WriteGrowing(const void* data, size_t n)
{
    RequireStoring();
    if (n == 0)
        return;
    // Appended, not resized and then copied over: the new bytes are written once, never
    // zero-filled first.
    const size_t at = m_data.size();
    if (m_data.capacity() - at < n)
        GrowStoreBuffer(m_data, at + n);
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_data.insert(m_data.end(), bytes, bytes + n);
    m_pos = m_data.size();
}

void CArchive::ReadFailed() const
{
    RequireLoading();
    ThrowEndOfFile();
}

void CArchive::Skip(size_t n)
{
    RequireLoading();
    if (n > m_data.size() - m_pos)
        ThrowEndOfFile();
    m_pos += n;
}

void CArchive::PatchBytes(uint64_t position, const void* data, size_t n)
{
    RequireStoring();
    if (position > m_data.size() || n > m_data.size() - position)
        throw CArchiveException(CArchiveException::generic, "试图改写文档中尚未写入的位置");
    if (n)
        std::memcpy(m_data.data() + position, data, n);
}

void CArchive::PatchInt32(uint64_t position, int32_t value)
{
    uint32_t u = static_cast<uint32_t>(value);
    uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                    static_cast<uint8_t>(u >> 24)};
    PatchBytes(position, b, 4);
}

int8_t CArchive::ReadInt8()
{
    int8_t v;
    Read(&v, 1);
    return v;
}

uint8_t CArchive::ReadUInt8()
{
    uint8_t v;
    Read(&v, 1);
    return v;
}


void CArchive::WriteRawString(std::string_view bytes)
{
    if (bytes.size() > 0xFFFFFFFFu)
        throw CArchiveException(CArchiveException::badFormat, "字符串太长,无法保存");
    uint8_t prefix[kMaxStringLengthPrefix];
    size_t n = EncodeStringLengthPrefix(static_cast<uint32_t>(bytes.size()), prefix);
    Write(prefix, n);
    Write(bytes.data(), bytes.size());
}

void CArchive::WriteString(const CString& text)
{
    if (IsAscii(text.View())) {
        WriteRawString(text.View());
        return;
    }
    std::string error;
    std::optional<std::string> bytes = TryUtf8ToCp936(text.View(), &error);
    if (!bytes)
        throw CArchiveException(CArchiveException::badFormat,
                                FormatText("文字\"%s\"中有不能保存的字符", text));
    WriteRawString(*bytes);
}

uint32_t CArchive::ReadLengthPrefix(bool& wide)
{
    RequireLoading();
    StringLengthPrefix prefix;
    switch (DecodeStringLengthPrefix(m_data.data() + m_pos, m_data.size() - m_pos, prefix)) {
    case PrefixStatus::ok:
        break;
    case PrefixStatus::truncated:
        ThrowEndOfFile();
    case PrefixStatus::malformed:
        throw CArchiveException(CArchiveException::badFormat, "文件中的字符串格式有误,数据可能已损坏");
    }
    // The stated length is checked against what remains before anything is allocated.
    uint64_t bytes = prefix.wide ? uint64_t{prefix.length} * 2 : prefix.length;
    if (bytes > m_data.size() - m_pos - prefix.prefixBytes)
        throw CArchiveException(CArchiveException::badFormat, "文件中的字符串长度超出文件范围,数据可能已损坏");
    m_pos += prefix.prefixBytes;
    wide = prefix.wide;
    return prefix.length;
}

std::string CArchive::ReadRawString()
{
    bool wide = false;
    uint32_t length = ReadLengthPrefix(wide);
    size_t bytes = wide ? size_t{length} * 2 : length;
    std::string out(reinterpret_cast<const char*>(m_data.data() + m_pos), bytes);
    m_pos += bytes;
    if (wide) {
        try {
            return Utf8ToCp936(Utf16LeToUtf8(out));
        } catch (const CodePageError&) {
            ThrowBadText();
        }
    }
    return out;
}

CString CArchive::ReadString()
{
    bool wide = false;
    uint32_t length = ReadLengthPrefix(wide);
    size_t bytes = wide ? size_t{length} * 2 : length;
    std::string_view stored(reinterpret_cast<const char*>(m_data.data() + m_pos), bytes);
    m_pos += bytes;
    try {
        if (!wide)
            return CString(Cp936ToUtf8(stored));
        // A wide text must hold only what code page 936 holds: every text read is written back
        // in code page 936, and one that cannot be would make the file unwritable from then on.
        std::string text = Utf16LeToUtf8(stored);
        Utf8ToCp936(text);
        return CString(std::move(text));
    } catch (const CodePageError&) {
        ThrowBadText();
    }
}

void CArchive::WriteFixedText(const CString& text, size_t width)
{
    if (width == 0)
        return;
    std::string error;
    std::optional<std::string> bytes = TryUtf8ToCp936(text.View(), &error);
    if (!bytes)
        throw CArchiveException(CArchiveException::badFormat,
                                FormatText("文字\"%s\"中有不能保存的字符", text));
    bytes->resize(Cp936CharBoundary(*bytes, width - 1));
    bytes->resize(width, '\0');
    Write(bytes->data(), width);
}

CString CArchive::ReadFixedText(size_t width)
{
    RequireLoading();
    if (width > m_data.size() - m_pos)
        ThrowEndOfFile();
    std::string_view field(reinterpret_cast<const char*>(m_data.data() + m_pos), width);
    m_pos += width;
    field = field.substr(0, std::min(field.find('\0'), field.size()));
    if (std::optional<std::string> text = TryCp936ToUtf8(field))
        return CString(std::move(*text));
    // A writer that counted bytes may have cut the last character in half; that half goes.
    size_t whole = Cp936CharBoundary(field, field.size());
    if (whole < field.size())
        if (std::optional<std::string> text = TryCp936ToUtf8(field.substr(0, whole)))
            return CString(std::move(*text));
    ThrowBadText();
}
