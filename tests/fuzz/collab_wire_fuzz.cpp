// Fuzz target of the readers of the collaboration wire: message headers, frame streams, the user
// list, permission records and refusals, short-message payloads, the version reply, pipe names and login
// names. The first byte picks the reader; each must take any bytes without reading out of bounds,
// and what it accepts must write back to the same bytes.
#include "fuzz_support.h"

#include "collab/pipe.h"
#include "collab/protocol.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    if (size == 0)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 7) {
    case 0: {
        if (bytes.size() < kPipeHeaderBytes)
            return 0;
        PipeMsgHeader h = DecodeHeader(reinterpret_cast<const uint8_t*>(bytes.data()));
        if (EncodeHeader(h) != bytes.substr(0, kPipeHeaderBytes))
            vekfuzz::Fail("a header does not write back to its bytes");
        break;
    }
    case 1: {
        CFrameCollector frames;
        size_t pos = 0;
        while (pos + kPipeFrameBytes <= bytes.size() &&
               frames.Add(reinterpret_cast<const uint8_t*>(bytes.data() + pos)))
            pos += kPipeFrameBytes;
        if (frames.Data().size() % kPipeFrameData != 0)
            vekfuzz::Fail("a frame stream holds a part of a frame");
        break;
    }
    case 2: {
        USER_STRU users[kUserCount];
        int n = DecodeUserList(bytes, users);
        if (n < 0 || n > kUserCount || size_t(n) * kUserWireBytes > bytes.size())
            vekfuzz::Fail("the user list read more records than the bytes hold");
        for (const USER_STRU& u : users)
            if (u.name[kUserNameBytes] != '\0')
                vekfuzz::Fail("a user name is not terminated");
        break;
    }
    case 3: {
        // The owners reply: permission records, or the server's refusal of what came before.
        std::string reason;
        if (DecodeRefusal(bytes, &reason)) {
            std::vector<PermRecord> none;
            if (DecodePermStream(bytes, none))
                vekfuzz::Fail("a refusal read as permission records");
            if (4 + reason.size() > bytes.size() ||
                (!reason.empty() && EncodeRefusal(reason) != bytes.substr(0, 8 + reason.size())))
                vekfuzz::Fail("a refusal's reason does not come from its bytes");
        }
        std::vector<PermRecord> records;
        if (DecodePermStream(bytes, records)) {
            if (4 + records.size() * kPermRecordBytes > bytes.size())
                vekfuzz::Fail("more permission records than the bytes hold");
            std::string again = EncodePermStream(records);
            if (again.substr(4) != bytes.substr(4, again.size() - 4))
                vekfuzz::Fail("permission records do not write back to their bytes");
        }
        break;
    }
    case 4: {
        std::string name, text;
        if (DecodeShortMsg(bytes, name, text) && EncodeShortMsg(name, text) != bytes.substr(0, 8 + name.size() + text.size()))
            vekfuzz::Fail("a short message does not write back to its bytes");
        break;
    }
    case 5: {
        std::string v = DecodeVersionReply(bytes);
        if (v.size() > kVersionReplyBytes)
            vekfuzz::Fail("a version text longer than its reply");
        break;
    }
    default: {
        PipeAddress address;
        if (ParsePipeName(bytes, address) && address.pipe.empty())
            vekfuzz::Fail("a pipe name without its pipe");
        if (IsAcceptableUserName(bytes) && (bytes.find('/') != std::string::npos || bytes == ".."))
            vekfuzz::Fail("a login name that leaves the pipe folder");
        break;
    }
    }
    return 0;
}
