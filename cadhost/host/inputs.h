// The input sources without a window: a script file (one input a line) and a terminal.
#pragma once

#include "cadhost/sdk/cad_editor.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace cad {

// A script: each line is one input exactly as typed at the command line; the end of the file is
// the end of the input (a prompt still waiting takes it as cancel).
class ScriptInput : public IInputSource {
public:
    bool Load(const std::filesystem::path& path, std::string* error);
    void SetLines(std::vector<std::string> lines)
    {
        m_lines = std::move(lines);
        m_next = 0;
    }
    InputEvent Next(const std::string& prompt, bool tracking) override;
    std::size_t LinesLeft() const { return m_lines.size() - m_next; }
    std::size_t LinesTaken() const { return m_next; }

private:
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
};

// The terminal: shows the prompt, reads a line; Esc (or a line of "^C") cancels, the end of the
// input ends the host.
class TerminalInput : public IInputSource {
public:
    TerminalInput(std::FILE* in = stdin, std::FILE* out = stdout) : m_in(in), m_out(out) {}
    InputEvent Next(const std::string& prompt, bool tracking) override;
    // While it waits for typing, the pipe of the session end signals is watched too: a signal
    // taken from it runs onSignal and ends the input. Call before the first input is read (the
    // input is read unbuffered from then on, so that waiting on it sees every typed byte).
    void WatchSignals(int pipe, std::function<void(int signal)> onSignal);

private:
    // The next typed byte, or EOF; a session end signal gives EOF with m_signalled set.
    int NextByte();

    std::FILE* m_in;
    std::FILE* m_out;
    int m_signalPipe = -1;
    std::function<void(int)> m_onSignal;
    bool m_signalled = false;
};

} // namespace cad
