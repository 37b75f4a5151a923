// A host run in the test process as a person runs it in a terminal: its input a pipe fed the
// text as typed, questions asked on the command line.
#pragma once

#include "host_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

namespace cadtest {

struct TerminalHost {
    // typed: what the person types. With stayOpen the terminal stays open after it (the host
    // then waits for more typing), else its input ends there.
    explicit TerminalHost(const std::string& typed, bool stayOpen = false)
    {
        int ends[2] = { -1, -1 };
        EXPECT_EQ(::pipe(ends), 0);
        EXPECT_EQ(::write(ends[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        if (stayOpen)
            m_writeEnd = ends[1];
        else
            ::close(ends[1]);
        in = ::fdopen(ends[0], "r");
        out = std::fopen("/dev/null", "w");
        terminal = std::make_unique<cad::TerminalInput>(in, out);
        cad::HostOptions options;
        options.askToSave = true;
        session.Start(options);
    }
    ~TerminalHost()
    {
        std::fclose(in);
        std::fclose(out);
        if (m_writeEnd >= 0)
            ::close(m_writeEnd);
    }
    int Run() { return session.Run(*terminal); }
    cad::Editor& Ed() { return session.Ed(); }
    bool Printed(const std::string& line) { return PrintedIn(session.Ed(), line); }

    std::FILE* in = nullptr;
    std::FILE* out = nullptr;
    std::unique_ptr<cad::TerminalInput> terminal;
    cad::HostSession session;

private:
    int m_writeEnd = -1;
};

} // namespace cadtest
