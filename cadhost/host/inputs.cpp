// Script and terminal input.
#include "cadhost/host/inputs.h"

#include <fstream>

namespace cad {

bool ScriptInput::Load(const std::filesystem::path& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open the script " + path.string();
        return false;
    }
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

InputEvent TerminalInput::Next(const std::string& prompt, bool tracking)
{
    (void)tracking;
    std::fputs(prompt.c_str(), m_out);
    std::fflush(m_out);
    std::string line;
    int c;
    while ((c = std::fgetc(m_in)) != EOF && c != '\n')
        line += static_cast<char>(c);
    if (c == EOF && line.empty())
        return { InputEvent::End, "", {} };
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.find('\x1b') != std::string::npos || line == "^C")
        return { InputEvent::Cancel, "", {} };
    return { InputEvent::Line, line, {} };
}

} // namespace cad
