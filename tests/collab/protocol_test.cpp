// The bytes of the collaboration pipes: header, frame streams, user list, permission records,
// counted texts, version reply and the names a login accepts.
#include "collab_bytes.h"
#include "collab/protocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using collabtest::Difference;
using collabtest::Le32;


TEST(PipeProtocol, HeaderIsNinePackedLittleEndianBytes)
{
    std::string expected = Le32(5) + Le32(1) + std::string(1, '\x07');
    EXPECT_EQ(EncodeHeader({5, 1, 7}), expected);
    PipeMsgHeader h = DecodeHeader(reinterpret_cast<const uint8_t*>(expected.data()));
    EXPECT_EQ(h.length, 5);
    EXPECT_EQ(h.code, 1);
    EXPECT_EQ(h.user, 7);
    // The user field is the low byte of the user number.
    EXPECT_EQ(EncodeHeader({0, 0x10000002, uint8_t(0x1FF)})[8], '\xFF');
}

// Frames expected for a payload of n bytes, built independently: 1023 data bytes a frame, the
// flag byte last, every frame full size, the unused tail zero.
std::string ExpectedFrames(const std::string& data)
{
    std::string out;
    size_t pos = 0;
    do {
        size_t n = std::min<size_t>(1023, data.size() - pos);
        std::string frame = data.substr(pos, n);
        frame.resize(1023, '\0');
        pos += n;
        frame.push_back(pos < data.size() ? '\x01' : '\x00');
        out += frame;
    } while (pos < data.size());
    return out;
}

TEST(PipeProtocol, FrameStreamsCutAt1023Bytes)
{
    struct Case {
        size_t bytes;
        size_t frames;
    };
    for (Case c : std::vector<Case>{{0, 1}, {1, 1}, {1022, 1}, {1023, 1}, {1024, 2}, {2046, 2}, {2047, 3}}) {
        std::string data(c.bytes, '\0');
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = char('a' + i % 26);
        std::string frames = EncodeFrameStream(data);
        ASSERT_EQ(frames.size(), c.frames * kPipeFrameBytes) << c.bytes;
        EXPECT_EQ(frames, ExpectedFrames(data)) << c.bytes;
        // 1024 bytes: the second frame carries one byte and flag 0.
        if (c.bytes == 1024) {
            EXPECT_EQ(frames[1023], '\x01');
            EXPECT_EQ(frames[1024], data[1023]);
            EXPECT_EQ(frames[2047], '\x00');
        }
        CFrameCollector collector;
        size_t used = 0;
        while (collector.Add(reinterpret_cast<const uint8_t*>(frames.data() + used)))
            used += kPipeFrameBytes;
        used += kPipeFrameBytes;
        EXPECT_EQ(used, frames.size());
        EXPECT_TRUE(collector.Complete());
        // The collected bytes include the meaningless tail of the last frame.
        EXPECT_EQ(collector.Data().size(), c.frames * kPipeFrameData);
        EXPECT_EQ(collector.Data().substr(0, c.bytes), data);
    }
}

TEST(PipeProtocol, UserListIsThirtyOneRecordsInTwoFrames)
{
    USER_STRU users[kUserCount];
    users[3].state = 1;
    users[3].userNo = 3;
    std::strcpy(users[3].name, "zhang");
    std::string bytes = EncodeUserList(users);
    ASSERT_EQ(bytes.size(), 1798u);
    EXPECT_EQ(bytes.substr(3 * 58, 8), Le32(1) + Le32(3));
    EXPECT_EQ(EncodeFrameStream(bytes).size(), 2 * kPipeFrameBytes);

    USER_STRU back[kUserCount];
    EXPECT_EQ(DecodeUserList(bytes, back), 31);
    EXPECT_STREQ(back[3].name, "zhang");
    // A short reply leaves the missing records empty.
    back[30].state = 9;
    EXPECT_EQ(DecodeUserList(bytes.substr(0, 58 * 4 + 10), back), 4);
    EXPECT_STREQ(back[3].name, "zhang");
    EXPECT_EQ(back[30].state, 0);
    EXPECT_STREQ(back[4].name, "");
}

TEST(PipeProtocol, PermissionStreamsTrustNoCount)
{
    std::vector<PermRecord> records = {{0x20, 1, 2, 4}, {0x21, 0x80000000u, 0x80000000u, 0x40000000u}};
    std::string bytes = EncodePermStream(records);
    EXPECT_EQ(bytes, Le32(2) + Le32(0x20) + Le32(1) + Le32(2) + Le32(4) + Le32(0x21) + Le32(0x80000000u) +
                         Le32(0x80000000u) + Le32(0x40000000u));
    std::vector<PermRecord> back;
    ASSERT_TRUE(DecodePermStream(bytes, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].endMask, 0x40000000u);
    // A count far beyond the bytes yields the whole records that are there.
    ASSERT_TRUE(DecodePermStream(Le32(0x7FFFFFFF) + bytes.substr(4, 16 + 7), back));
    EXPECT_EQ(back.size(), 1u);
    EXPECT_FALSE(DecodePermStream(Le32(uint32_t(-1)), back));
    EXPECT_FALSE(DecodePermStream("\x01\x00", back));
    // A grant of nothing is the count 0 in one frame with flag 0.
    std::string none = EncodeFrameStream(EncodePermStream({}));
    EXPECT_EQ(none.size(), kPipeFrameBytes);
    EXPECT_EQ(none.substr(0, 4), Le32(0));
    EXPECT_EQ(none[1023], '\0');
}

TEST(PipeProtocol, ShortMessagesWithCountsOutsideThePayloadAreDropped)
{
    std::string payload = EncodeShortMsg("li", "hello");
    EXPECT_EQ(payload, Le32(2) + "li" + Le32(5) + "hello");
    std::string name, text;
    ASSERT_TRUE(DecodeShortMsg(payload, name, text));
    EXPECT_EQ(name, "li");
    EXPECT_EQ(text, "hello");
    for (const std::string& bad : {Le32(3) + "li", Le32(2) + "li" + Le32(6) + "hello", Le32(uint32_t(-1)) + "x",
                                   std::string("\x02\x00\x00", 3)}) {
        name = text = "kept";
        EXPECT_FALSE(DecodeShortMsg(bad, name, text));
        EXPECT_EQ(name, "kept");
    }
}

TEST(PipeProtocol, VersionReplyIsTwentyBytesNulTerminated)
{
    std::string reply = EncodeVersionReply("2.71.1.8");
    ASSERT_EQ(reply.size(), 20u);
    EXPECT_EQ(reply.substr(0, 9), std::string("2.71.1.8\0", 9));
    EXPECT_EQ(DecodeVersionReply(reply), "2.71.1.8");
    // Without a NUL the text is at most 20 bytes.
    EXPECT_EQ(DecodeVersionReply(std::string(25, '9')), std::string(20, '9'));
}

TEST(PipeProtocol, LoginNamesThatCouldLeaveThePipeFolderOrMisleadAreRefused)
{
    struct Case {
        std::string name;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{{"zhang", true}, {"\xD5\xC5\xC8\xFD", true}, {"a b", true}, {"", false},
                                           {".", false}, {"..", false}, {"../x", false}, {"a/b", false},
                                           {"a\\b", false}, {"a:b", false}, {std::string("a\0b", 3), false},
                                           {"a\nb", false}, {std::string(201, 'x'), false},
                                           // whole in the 50 name bytes of the user list, text, not blanks
                                           {std::string(50, 'x'), true}, {std::string(51, 'x'), false},
                                           {"   ", false}, {"\xA1\xA1", false}, {" x ", true},
                                           {"\x81", false}, {"\xFF\xFE", false}})
        EXPECT_EQ(IsAcceptableUserName(c.name), c.ok) << c.name;
}

TEST(PipeProtocol, UserBits)
{
    EXPECT_EQ(UserBit(0), 0x80000000u);
    EXPECT_EQ(UserBit(1), 0x1u);
    EXPECT_EQ(UserBit(30), 0x20000000u);
    EXPECT_EQ(UserBit(31), 0u);
    EXPECT_EQ(UserBit(-1), 0u);
}

} // namespace
