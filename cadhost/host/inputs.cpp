// Script and terminal input.
#include "cadhost/host/inputs.h"

#include "platform/session_signals.h"

#include <cerrno>
#include <fstream>
#include <poll.h>

namespace cad {

// Turns a script or a terminal into the InputEvents the editor asks for one at a time. Load splits
// a script into lines kept in memory, and Next hands them out in order until End. The terminal
// builds its line byte by byte in NextByte, which also watches the signal pipe once WatchSignals
// was called. A signal sets m_signalled, and from then on Next gives End without prompting.
bool ScriptInput::Load(const std::filesystem::path& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open the script " + path.string();
        return false;
    }
    // Cleared only once the file is open, so a failed Load keeps the earlier lines and position.
    m_lines.clear();
    m_next = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(line);
    }
    return true;
}

InputEvent ScriptInput::Next(const std::string& prompt, bool tracking)
{
    (void)prompt;
    (void)tracking;
    if (m_next >= m_lines.size())
        return { InputEvent::End, "", {} };
    const std::string& line = m_lines[m_next++];
    if (line == "\x1b" || line == "^C")
        return { InputEvent::Cancel, "", {} };
    return { InputEvent::Line, line, {} };
}

void TerminalInput::WatchSignals(int pipe, std::function<void(int signal)> onSignal)
{
    m_signalPipe = pipe;
    m_onSignal = std::move(onSignal);
    std::setvbuf(m_in, nullptr, _IONBF, 0);
}

int TerminalInput::NextByte()
{
    // Without a watched pipe this is -1: the loop is skipped and fgetc simply blocks.
    const int input = m_signalPipe >= 0 ? fileno(m_in) : -1;
    while (input >= 0) {
        pollfd waits[2] = { { input, POLLIN, 0 }, { m_signalPipe, POLLIN, 0 } };
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue; // interrupted by a signal: its byte is in the pipe now
            break;
        }
        // What was typed goes first; the signal is taken once the input has nothing more.
        if (waits[0].revents)
            break;
        if (waits[1].revents) {
            if (const int signal = TakeSessionEndSignal()) {
                m_signalled = true;
                if (m_onSignal)
                    m_onSignal(signal);
                return EOF;
            }
        }
    }
    return std::fgetc(m_in);
}

InputEvent TerminalInput::Next(const std::string& prompt, bool tracking)
{
    (void)tracking;
    if (m_signalled)
        return { InputEvent::End, "", {} };
    std::fputs(prompt.c_str(), m_out);
    std::fflush(m_out);
    std::string line;
    int c;
    while ((c = NextByte()) != EOF && c != '\n')
        line += static_cast<char>(c);
    // Text cut off by the end of the input still counts: "QUIT" without a newline is a Line, and
    // the next call gives End. A signal drops the partial line.
    if (m_signalled || (c == EOF && line.empty()))
        return { InputEvent::End, "", {} };
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.find('\x1b') != std::string::npos || line == "^C")
        return { InputEvent::Cancel, "", {} };
    return { InputEvent::Line, line, {} };
}

} // namespace cad
