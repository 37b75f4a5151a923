// The bytes on the collaboration pipes: writers and checked readers.
#include "collab/protocol.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cstring>

// Turns headers, user lists, permission records, counted texts and version replies into bytes and
// back, and cuts bulk data into frames that a collector joins again. Integers go through
// AppendInt32 and ReadInt32, low byte first. The readers walk a view with a position that
// ReadInt32 moves only on success, so several fields are read by calling it in turn. Counts from
// the peer are held against the bytes present before they size anything. The functions keep no
// state between calls; only a stream budget is shared, through an atomic counter, by the
// collectors that draw on it.
bool ReadInt32(std::string_view bytes, size_t& pos, int32_t& value)
{
    // The position is tested first because the subtraction is unsigned and would wrap for a
    // position past the end.
    if (pos > bytes.size() || bytes.size() - pos < 4)
        return false;
    uint32_t v = 0;
    // Going through uint8_t stops a negative char from spreading its sign over the higher bytes:
    // FE FF FF FF gives 0xFFFFFFFE, which is -2.
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(bytes[pos + i])) << (8 * i);
    value = int32_t(v);
    pos += 4;
    return true;
}

void AppendInt32(std::string& out, int32_t value)
{
    uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(char(uint8_t(v >> (8 * i))));
}

std::string EncodeHeader(const PipeMsgHeader& header)
{
    std::string out;
    AppendInt32(out, header.length);
    AppendInt32(out, header.code);
    out.push_back(char(header.user));
    return out;
}

PipeMsgHeader DecodeHeader(const uint8_t bytes[kPipeHeaderBytes])
{
    std::string_view view(reinterpret_cast<const char*>(bytes), kPipeHeaderBytes);
    PipeMsgHeader header;
    size_t pos = 0;
    // The results need no check: the view is exactly 9 bytes, the two reads take 8, and the user
    // byte is what remains.
    ReadInt32(view, pos, header.length);
    ReadInt32(view, pos, header.code);
    header.user = bytes[8];
    return header;
}

std::string EncodeFrameStream(std::string_view data)
{
    // While more than 1023 bytes remain a full frame with flag 1, then the rest (possibly
    // nothing) in a last frame with flag 0: 1023 bytes give one frame, 1024 two.
    size_t frames = data.size() / kPipeFrameData + 1;
    // An exact multiple would otherwise end in an extra empty frame: 2046 bytes count as 3,
    // corrected to 2. Empty data skips this and keeps its one frame.
    if (data.size() > 0 && data.size() % kPipeFrameData == 0)
        --frames;
    std::string out(frames * kPipeFrameBytes, '\0');
    for (size_t i = 0; i < frames; ++i) {
        size_t begin = i * kPipeFrameData;
        size_t n = std::min(kPipeFrameData, data.size() - std::min(begin, data.size()));
        std::memcpy(out.data() + i * kPipeFrameBytes, data.data() + begin, n);
        out[i * kPipeFrameBytes + kPipeFrameData] = i + 1 < frames ? 1 : 0;
    }
    return out;
}

bool CStreamBudget::Take(size_t n)
{
    size_t used = m_used.load();
    // A failed exchange reloads used with the current total, so the limit is tested again before
    // each new try and two threads cannot both take the last bytes.
    do {
        if (used + n > m_limit)
            return false;
    } while (!m_used.compare_exchange_weak(used, used + n));
    return true;
}

CFrameCollector::~CFrameCollector()
{
    // The whole share goes back here and not earlier, even when Take() has already moved the data
    // out.
    if (m_budget)
        m_budget->Give(m_taken);
}

bool CFrameCollector::Add(const uint8_t frame[kPipeFrameBytes])
{
    if (m_complete || m_overflow)
        return false;
    // The stream's own bound comes first, so a frame it refuses draws nothing from the budget. At
    // 1023 bytes each, 524800 frames fit under 512 MiB.
    if (m_data.size() + kPipeFrameData > kMaxFrameStreamBytes || (m_budget && !m_budget->Take(kPipeFrameData))) {
        m_overflow = true;
        return false;
    }
    if (m_budget)
        m_taken += kPipeFrameData;
    m_data.append(reinterpret_cast<const char*>(frame), kPipeFrameData);
    if (frame[kPipeFrameData] == 0)
        m_complete = true;
    // False means both finished and refused; Complete() and Overflowed() tell them apart.
    return !m_complete;
}

std::string EncodeUserList(const USER_STRU users[kUserCount])
{
    std::string out;
    out.reserve(kUserCount * kUserWireBytes);
    for (int i = 0; i < kUserCount; ++i) {
        AppendInt32(out, users[i].state);
        AppendInt32(out, users[i].userNo);
        // Exactly 50 bytes go out whatever the name's length, which keeps each record at 4 + 4 +
        // 50 = 58 bytes; the closing NUL of a full name stays behind.
        out.append(users[i].name, kUserNameBytes);
    }
    return out;
}

int DecodeUserList(std::string_view bytes, USER_STRU users[kUserCount])
{
    for (int i = 0; i < kUserCount; ++i)
        users[i] = USER_STRU();
    int read = 0;
    size_t pos = 0;
    // The position advances by whole records only, so the subtraction cannot wrap: 120 bytes give
    // 2 records and the last 4 are ignored.
    for (int i = 0; i < kUserCount && bytes.size() - pos >= kUserWireBytes; ++i) {
        ReadInt32(bytes, pos, users[i].state);
        ReadInt32(bytes, pos, users[i].userNo);
        std::memcpy(users[i].name, bytes.data() + pos, kUserNameBytes);
        // A 50-byte name arrives without a terminator; the record's 51st byte holds it.
        users[i].name[kUserNameBytes] = '\0';
        pos += kUserNameBytes;
        ++read;
    }
    return read;
}

std::string EncodePermStream(const std::vector<PermRecord>& records)
{
    std::string out;
    AppendInt32(out, int32_t(records.size()));
    for (const PermRecord& r : records) {
        AppendInt32(out, int32_t(r.handle));
        AppendInt32(out, int32_t(r.mask));
        AppendInt32(out, int32_t(r.startMask));
        AppendInt32(out, int32_t(r.endMask));
    }
    return out;
}

bool DecodePermStream(std::string_view bytes, std::vector<PermRecord>& records)
{
    records.clear();
    size_t pos = 0;
    int32_t count = 0;
    // A refusal, whose count is -1, ends here with the records already cleared.
    if (!ReadInt32(bytes, pos, count) || count < 0)
        return false;
    // The count is the peer's word: never reserve more than the bytes can hold.
    size_t whole = std::min<size_t>(size_t(count), (bytes.size() - pos) / kPermRecordBytes);
    records.reserve(whole);
    // A count of 5 followed by 40 bytes gives 2 records; since whole is bounded by the bytes, the
    // reads inside cannot fail.
    for (size_t i = 0; i < whole; ++i) {
        int32_t v[4];
        for (int32_t& x : v)
            ReadInt32(bytes, pos, x);
        records.push_back({uint32_t(v[0]), uint32_t(v[1]), uint32_t(v[2]), uint32_t(v[3])});
    }
    return true;
}

void AppendCountedText(std::string& out, std::string_view bytes)
{
    AppendInt32(out, int32_t(bytes.size()));
    out.append(bytes);
}

bool ReadCountedText(std::string_view bytes, size_t& pos, std::string& text)
{
    // Works on a copy, so the caller's position stays put when the count or the text does not fit.
    size_t at = pos;
    int32_t n = 0;
    if (!ReadInt32(bytes, at, n) || n < 0 || size_t(n) > bytes.size() - at)
        return false;
    text.assign(bytes.substr(at, size_t(n)));
    pos = at + size_t(n);
    return true;
}

std::string EncodeRefusal(std::string_view reason)
{
    std::string out;
    AppendInt32(out, -1);
    AppendCountedText(out, reason);
    return out;
}

bool DecodeRefusal(std::string_view bytes, std::string* reason)
{
    size_t pos = 0;
    int32_t count = 0;
    if (!ReadInt32(bytes, pos, count) || count != -1)
        return false;
    std::string text;
    // The count alone makes it a refusal: a damaged text leaves the reason empty but the answer
    // still true. A null reason is allowed.
    if (reason)
        *reason = ReadCountedText(bytes, pos, text) ? text : std::string();
    return true;
}

const char* LoginRefusalText(int32_t reply)
{
    switch (reply) {
    case kLoginNoNumber: return "协同服务器的用户编号已用完";
    case kLoginNameInUse: return "该用户名已在别处登录";
    case kLoginStoreFull: return "协同服务器磁盘已满，无法登记新用户";
    case kLoginStoreFailed: return "协同服务器无法写入数据库，无法登记新用户";
    case kLoginBadName: return "协同服务器不接受这个用户名";
    }
    return "";
}

std::string EncodeShortMsg(std::string_view name, std::string_view text)
{
    std::string out;
    AppendCountedText(out, name);
    AppendCountedText(out, text);
    return out;
}

bool ShortMsgFits(std::string_view receiver, std::string_view sender, std::string_view text)
{
    size_t name = std::max(receiver.size(), sender.size());
    // The 8 is the two int32 counts. Each size is bounded alone first so the sum cannot wrap; with
    // a 50-byte name the longest text is 65536 - 58 = 65478 bytes.
    return text.size() <= kMaxNoticeBytes && name <= kMaxNoticeBytes && 8 + name + text.size() <= kMaxNoticeBytes;
}

bool DecodeShortMsg(std::string_view payload, std::string& name, std::string& text)
{
    size_t pos = 0;
    std::string n, t;
    if (!ReadCountedText(payload, pos, n) || !ReadCountedText(payload, pos, t))
        return false;
    // The caller's strings change only after both texts were read, so a dropped message leaves
    // them as they were.
    name = std::move(n);
    text = std::move(t);
    return true;
}

std::string EncodeVersionReply(std::string_view version)
{
    std::string out(kVersionReplyBytes, '\0');
    // Copying at most 19 bytes leaves the last zero of the buffer as terminator.
    std::memcpy(out.data(), version.data(), std::min(version.size(), kVersionReplyBytes - 1));
    return out;
}

std::string DecodeVersionReply(std::string_view bytes)
{
    bytes = bytes.substr(0, std::min(bytes.size(), kVersionReplyBytes));
    // Without a NUL, find gives npos, the largest size_t, and the minimum keeps the whole text.
    return std::string(bytes.substr(0, std::min(bytes.size(), bytes.find('\0'))));
}

bool IsAcceptableUserName(std::string_view name)
{
    // The user list carries 50 name bytes: a longer name would be cut there to look like another.
    if (name.empty() || name.size() > kUserNameBytes || name == "." || name == "..")
        return false;
    for (char c : name) {
        // Bytes from 0x80 up may be negative as char and would then pass for control characters.
        uint8_t b = uint8_t(c);
        if (b < 0x20 || b == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*')
            return false;
    }
    // Names are shown and compared as text: bytes that are no text are refused, and so is a name
    // of blanks (ASCII or ideographic spaces) that nobody could tell from another.
    auto utf8 = TryCp936ToUtf8(name);
    if (!utf8)
        return false;
    std::string_view rest = *utf8;
    // Blanks are stripped from the front; the first other character accepts the name, and running
    // out means it was all blanks.
    while (!rest.empty()) {
        if (rest[0] == ' ')
            rest.remove_prefix(1);
        else if (rest.substr(0, 3) == "\xE3\x80\x80")
            rest.remove_prefix(3);
        else
            return true;
    }
    return false;
}

uint32_t UserBit(int32_t userNo)
{
    // User 0 has no n - 1 to shift by and takes the top bit. Users 1 to 30 fill bits 0 to 29, so
    // 30 gives 0x20000000 and no two users share a bit.
    if (userNo == 0)
        return 0x80000000u;
    if (userNo < 1 || userNo > 30)
        return 0;
    return 1u << (userNo - 1);
}
