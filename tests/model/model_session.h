// A scripted collaboration session for model tests: handles from a queue, a fixed user bit.
#pragma once

#include "model/base/handle_session.h"
#include "platform/text.h"

#include <cstdint>
#include <deque>

namespace modeltest {

class ScriptedSession : public IHandleSession {
public:
    explicit ScriptedSession(uint32_t userBit = 0x4)
        : userBit(userBit)
    {
    }
    uint32_t GetNewHandle() override
    {
        ++requests;
        if (replies.empty())
            throw CString("服务器已关闭！");
        uint32_t h = replies.front();
        replies.pop_front();
        return h;
    }
    uint32_t GetCurUserPerm() const override { return userBit; }

    std::deque<uint32_t> replies;
    uint32_t userBit;
    int requests = 0;
};

} // namespace modeltest
