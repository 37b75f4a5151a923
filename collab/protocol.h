// The bytes on the collaboration pipes: message header, bulk frames, user records, permission
// records, counted texts and the version reply, with their writers and their checked readers.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Request codes (client to server) and notice codes (server to client, on the send pipe).
enum : int32_t {
    PIPE_REQ_LOGIN = 1,
    PIPE_REQ_LOGOUT = 2,
    PIPE_REQ_NEW_HANDLE = 3,
    PIPE_REQ_SHORT_MSG = 4,
    PIPE_REQ_UPLOAD = 5,
    PIPE_REQ_FETCH = 6,
    PIPE_REQ_USER_LIST = 7,
    PIPE_REQ_GRANT = 8,
    PIPE_REQ_FETCH_OWNERS = 9,
    PIPE_REQ_VERSION = 16,
    PIPE_NOTICE_OWNERS = 3,
    PIPE_NOTICE_SHORT_MSG = 0x10000001,
    PIPE_NOTICE_DATA_CHANGED = 0x10000002,
};

inline constexpr size_t kPipeHeaderBytes = 9;
inline constexpr size_t kPipeFrameBytes = 1024;
inline constexpr size_t kPipeFrameData = 1023; // byte 1023 is the continuation flag
inline constexpr size_t kVersionReplyBytes = 20;
inline constexpr int kUserCount = 31; // user records 0 to 30
inline constexpr size_t kUserNameBytes = 50;
inline constexpr size_t kUserWireBytes = 58; // int32 state, int32 number, 50 name bytes
inline constexpr size_t kPermRecordBytes = 16;
// Longest message text and sender name a client keeps (code page 936 bytes).
inline constexpr size_t kShortMsgTextKept = 1000;
inline constexpr size_t kShortMsgSenderKept = 50;
// What a reader accepts from a peer: a frame stream of more bytes, a notice payload or a login
// name longer than these is refused, so a hostile count cannot make either side allocate without
// bound. A short message is one limit for both sides: its request and its notice payload each
// stay within kMaxNoticeBytes, so whatever the server takes in it can hand on.
inline constexpr size_t kMaxFrameStreamBytes = 512u << 20;
inline constexpr size_t kMaxNoticeBytes = 64u << 10;
inline constexpr size_t kMaxUserNameBytes = 200;

// The 9-byte header: length, code, low byte of the user number; little-endian, packed.
struct PipeMsgHeader {
    int32_t length = 0;
    int32_t code = 0;
    uint8_t user = 0;
};
std::string EncodeHeader(const PipeMsgHeader& header);
PipeMsgHeader DecodeHeader(const uint8_t bytes[kPipeHeaderBytes]);

// A byte string cut into 1024-byte frames of 1023 data bytes and a flag; every frame, the last
// one too, is full size, the unused bytes of the last one 0. An empty string is one frame.
// 1023 bytes make one frame, 1024 bytes two.
std::string EncodeFrameStream(std::string_view data);

// The bytes that all unfinished frame streams of a process may hold together, shared by the
// collectors that draw on it.
class CStreamBudget {
public:
    explicit CStreamBudget(size_t limit) : m_limit(limit) {}
    // False, taking nothing, when n more bytes would pass the limit.
    bool Take(size_t n);
    void Give(size_t n) { m_used.fetch_sub(n); }
    size_t Used() const { return m_used.load(); }

private:
    const size_t m_limit;
    std::atomic<size_t> m_used{0};
};

// Gathers a frame stream frame by frame: the data bytes of each frame (the meaningless tail of
// the last one included, as the readers expect) until a frame with flag 0.
class CFrameCollector {
public:
    // budget: drawn on frame by frame and given back when the collector goes (none: only the
    // stream's own bound applies).
    explicit CFrameCollector(CStreamBudget* budget = nullptr) : m_budget(budget) {}
    ~CFrameCollector();
    CFrameCollector(const CFrameCollector&) = delete;
    CFrameCollector& operator=(const CFrameCollector&) = delete;
    // Adds one frame; returns true while more frames follow. Past kMaxFrameStreamBytes, or
    // past what the budget has left, the collector refuses (Overflowed) and asks for no more
    // frames.
    bool Add(const uint8_t frame[kPipeFrameBytes]);
    bool Overflowed() const { return m_overflow; }
    bool Complete() const { return m_complete; }
    const std::string& Data() const { return m_data; }
    std::string Take() { return std::move(m_data); }
    size_t Size() const { return m_data.size(); }

private:
    CStreamBudget* m_budget = nullptr;
    size_t m_taken = 0;
    std::string m_data;
    bool m_overflow = false;
    bool m_complete = false;
};

// One record of the user list: state non-zero while logged in, the user number, the name (code
// page 936 bytes, at most 50, NUL-terminated here).
struct USER_STRU {
    int32_t state = 0;
    int32_t userNo = 0;
    char name[kUserNameBytes + 1] = {};
};
// 31 records of 58 bytes each.
std::string EncodeUserList(const USER_STRU users[kUserCount]);
// Fills the 31 records from the bytes in order; records the bytes do not hold whole stay empty.
// Returns how many records were read whole.
int DecodeUserList(std::string_view bytes, USER_STRU users[kUserCount]);

// {handle, owner mask, start owner mask, end owner mask}.
struct PermRecord {
    uint32_t handle = 0;
    uint32_t mask = 0;
    uint32_t startMask = 0;
    uint32_t endMask = 0;
};
// int32 count, then the records.
std::string EncodePermStream(const std::vector<PermRecord>& records);
// Reads the count and as many whole records as the bytes hold (never more than the count); a
// count the bytes cannot hold yields the records that are there. False when the count is missing
// or negative.
bool DecodePermStream(std::string_view bytes, std::vector<PermRecord>& records);

// The server's word that a store could not keep a change, in the bytes of the owners reply
// (request 9): the count -1, which every reader of a permission stream takes for no records,
// then a counted text saying why (code page 936). The server gives it in answer to the request 9
// that follows a refused upload, grant or handle request on the same listen pipe; otherwise the
// reply is the records.
std::string EncodeRefusal(std::string_view reason);
// True when the bytes are a refusal; its text goes to *reason.
bool DecodeRefusal(std::string_view bytes, std::string* reason);

// What a login reply below 0 means. Every number outside 0 to 30 fails the login; these say why.
enum : int32_t {
    kLoginNoNumber = -1,   // every user number is taken by someone who owns parts or is logged in
    kLoginNameInUse = -2,  // the name is logged in from elsewhere
    kLoginStoreFull = -3,  // the server's disk is full: the new user could not be kept
    kLoginStoreFailed = -4, // the server's store could not keep the new user for another reason
    kLoginBadName = -5,    // the name can make no pipe name
};
// The text of a login reply below 0 (UTF-8), empty for any other number.
const char* LoginRefusalText(int32_t reply);

// Counted texts: int32 byte count, then the bytes.
void AppendCountedText(std::string& out, std::string_view bytes);
// Reads one counted text at pos; false (pos unchanged) when the count is negative or runs past
// the bytes.
bool ReadCountedText(std::string_view bytes, size_t& pos, std::string& text);
// The payload of a short message (request 4: receiver, text; notice 0x10000001: sender, text).
std::string EncodeShortMsg(std::string_view name, std::string_view text);
// Whether a message of that text can travel both ways within kMaxNoticeBytes: as the request
// naming the receiver and as the notice naming the sender.
bool ShortMsgFits(std::string_view receiver, std::string_view sender, std::string_view text);
// False when the counts do not fit inside the payload: the message is dropped.
bool DecodeShortMsg(std::string_view payload, std::string& name, std::string& text);

// The 20-byte version reply: the text NUL-terminated within 20 bytes (cut to 19).
std::string EncodeVersionReply(std::string_view version);
// The text up to the first NUL, at most 20 bytes.
std::string DecodeVersionReply(std::string_view bytes);

// Little-endian int32 at the front of bytes; false when fewer than 4 bytes.
bool ReadInt32(std::string_view bytes, size_t& pos, int32_t& value);
void AppendInt32(std::string& out, int32_t value);

// A user name that may name pipes and stand whole in the user list: 1 to kUserNameBytes bytes of
// code page 936 text, not spaces alone, no control character, no '/', '\\', ':' or '*', and not
// "." or "..". The empty name is allowed by the login request (its header length is 0) but gives
// no pipes of its own, so it is refused too. (kMaxUserNameBytes bounds only what a reader takes.)
bool IsAcceptableUserName(std::string_view name);
// The owner bit of user n: 0x80000000 for 0, 1 << (n - 1) for 1 to 30; 0 outside 0 to 30.
uint32_t UserBit(int32_t userNo);
