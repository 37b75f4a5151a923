// CIniFile: one INI file in memory, with its escapes, its index by name and the lines kept as they stand.
#include "platform/settings.h"

#include "platform/files.h"

#include <system_error>

namespace {

// Backslash escapes: \\ \n \r \t, \= (in names) and \s for a blank at either end of a value.
std::string Escape(const std::string& text, bool isName)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Marking only the outermost blanks is enough, because TrimBlanks stops at the first
        // backslash: two blanks before x are written as \s, a blank and x.
        bool edge = i == 0 || i + 1 == text.size();
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '=':
            // FindSeparator takes the first unescaped '=', so one inside a name must be hidden,
            // while one inside a value comes after the separator and can stay.
            out += isName ? "\\=" : "=";
            break;
        case ' ':
            out += edge ? "\\s" : " ";
            break;
        case '[':
        case ';':
        case '#':
            // At the start of a line these characters would make a name read as a header or a
            // comment. Unescape drops the backslash again in its default case.
            if (i == 0)
                out += '\\';
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A backslash at the very end has nothing to escape and is kept as a character.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        char n = text[++i];
        switch (n) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 's':
            out += ' ';
            break;
        default:
            out += n;
        }
    }
    return out;
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Dropping '\r' here lets lines that end in CRLF parse like the others.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Position of the first '=' not escaped by a backslash, or npos.
size_t FindSeparator(std::string_view line)
{
    // The character after a backslash is stepped over, so for a\=b=c the result is 4, the second
    // '='.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '=')
            return i;
    }
    return std::string_view::npos;
}

// The name as the index holds it: ASCII letters in lower case, as names compare.
std::string IndexKey(const CString& name)
{
    std::string key = name.Str();
    // Bytes of multi-byte UTF-8 characters lie outside A to Z and pass unchanged, so names in
    // other scripts compare exactly.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not one.
size_t Utf8Length(std::string_view text, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The leading bits give the length: 0 for one byte, 110 for two, 1110 for three, 11110 for
    // four. A continuation byte (10) cannot start a sequence and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the text is refused before its missing bytes would be read.
    if (n == 0 || i + n > text.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
            return 0;
    return n;
}

} // namespace

bool CIniFile::LooksDamaged(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Tab and the line ends are the only control characters accepted, so a zero byte marks the
        // text as damaged.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return true;
        const size_t n = Utf8Length(text, i);
        if (n == 0)
            return true;
        i += n;
    }
    return false;
}

bool CIniFile::Load(const std::filesystem::path& path, std::string* error)
{
    // Cleared before the file is looked at, so a missing file gives an empty object and success,
    // and a failed read leaves nothing of the old contents.
    m_sections.clear();
    m_preamble.clear();
    Reindex();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true;
    std::string text;
    if (!ReadWholeFile(path, text, error))
        return false;
    Parse(text);
    return true;
}

void CIniFile::Parse(std::string_view text) { Parse(text, {}); }

// Replaces the contents with the parsed text. The stop callback is asked before the first line and
// then after every 4096 lines; when it returns true, parsing ends with false and the sections read
// so far remain.
bool CIniFile::Parse(std::string_view text, const std::function<bool()>& stop)
{
    constexpr size_t kLinesBetweenStops = 4096;
    size_t lines = 0;
    m_sections.clear();
    m_preamble.clear();
    Reindex();
    // Points into m_sections, which may move when a section is added. That happens only at a
    // header, which sets the pointer anew; Set below finds the existing section and adds none.
    Section* current = nullptr;
    // A line kept as it stands goes after what came last: the entry, the header, or the preamble.
    auto keep = [&](std::string_view raw) {
        // The untrimmed line is kept, so its indentation survives; only the '\r' of a CRLF ending
        // goes.
        std::string line(raw);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!current)
            m_preamble.push_back(std::move(line));
        else if (current->entries.empty())
            current->lead.push_back(std::move(line));
        else
            current->after.back().push_back(std::move(line));
    };
    while (!text.empty()) {
        if (stop && lines++ % kLinesBetweenStops == 0 && stop())
            return false;
        const size_t eol = text.find('\n');
        const std::string_view raw = text.substr(0, eol);
        const std::string_view line = TrimBlanks(raw);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        // Blank lines are not kept; Serialize puts its own between sections.
        if (line.empty())
            continue;
        if (line[0] == ';' || line[0] == '#') {
            keep(raw);
            continue;
        }
        // The two tests need two different characters, so the line has at least two and the length
        // below cannot wrap. A repeated header returns to the section already there, and its
        // entries are merged.
        if (line[0] == '[' && line.back() == ']') {
            current = &Add(CString(Unescape(line.substr(1, line.size() - 2))));
            continue;
        }
        const size_t eq = FindSeparator(line);
        if (!current || eq == std::string_view::npos) {
            keep(raw); // not an entry of any section: not read, but not lost either
            continue;
        }
        // Trimming comes before unescaping, so a blank written as \s survives. For a repeated name
        // the last value wins, in the place of the first.
        Set(current->name, CString(Unescape(TrimBlanks(line.substr(0, eq)))),
            CString(Unescape(TrimBlanks(line.substr(eq + 1)))));
    }
    return true;
}

std::string CIniFile::Serialize() const
{
    std::string out;
    for (const std::string& line : m_preamble)
        out += line + '\n';
    for (const Section& s : m_sections) {
        if (!out.empty())
            out += '\n';
        out += '[';
        out += Escape(s.name.Str(), true);
        out += "]\n";
        for (const std::string& line : s.lead)
            out += line + '\n';
        // The element after[i] holds the lines that followed entry i, so both vectors must keep
        // the same length.
        for (size_t i = 0; i < s.entries.size(); ++i) {
            out += Escape(s.entries[i].first.Str(), true);
            out += '=';
            out += Escape(s.entries[i].second.Str(), false);
            out += '\n';
            for (const std::string& line : s.after[i])
                out += line + '\n';
        }
    }
    return out;
}

bool CIniFile::Save(const std::filesystem::path& path, std::string* error) const
{
    return WriteFileAtomically(path, Serialize(), error);
}

// Rebuilds both indexes from m_sections, needed whenever positions shift or the sections are
// cleared. On equal keys emplace keeps the first one.
void CIniFile::Reindex()
{
    m_sectionIndex.clear();
    m_entryIndex.assign(m_sections.size(), {});
    for (size_t i = 0; i < m_sections.size(); ++i) {
        m_sectionIndex.emplace(IndexKey(m_sections[i].name), i);
        const auto& entries = m_sections[i].entries;
        for (size_t k = 0; k < entries.size(); ++k)
            m_entryIndex[i].emplace(IndexKey(entries[k].first), k);
    }
}

CIniFile::Section* CIniFile::Find(const CString& section)
{
    const auto it = m_sectionIndex.find(IndexKey(section));
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

const CIniFile::Section* CIniFile::Find(const CString& section) const
{
    return const_cast<CIniFile*>(this)->Find(section);
}

// Returns the existing section of that name or appends one. Appending may move the vector, so
// references from earlier calls must not be used afterwards.
CIniFile::Section& CIniFile::Add(const CString& section)
{
    if (Section* s = Find(section))
        return *s;
    // The size before push_back is the position the new section gets. The entry index grows along
    // with it, since both are addressed by the same number.
    m_sectionIndex.emplace(IndexKey(section), m_sections.size());
    m_sections.push_back({ section, {}, {}, {} });
    m_entryIndex.emplace_back();
    return m_sections.back();
}

std::optional<CString> CIniFile::Get(const CString& section, const CString& entry) const
{
    const auto it = m_sectionIndex.find(IndexKey(section));
    if (it == m_sectionIndex.end())
        return std::nullopt;
    const auto& index = m_entryIndex[it->second];
    const auto found = index.find(IndexKey(entry));
    if (found == index.end())
        return std::nullopt;
    return m_sections[it->second].entries[found->second].second;
}

void CIniFile::Set(const CString& section, const CString& entry, const CString& value)
{
    Section& s = Add(section);
    // The section's offset in the vector is also the number of its entry index.
    auto& index = m_entryIndex[static_cast<size_t>(&s - m_sections.data())];
    // One call looks up and reserves: a new name is mapped to the position emplace_back gives it
    // below. For a known name only the value changes, and the first spelling of the name stays.
    const auto [it, added] = index.emplace(IndexKey(entry), s.entries.size());
    if (!added) {
        s.entries[it->second].second = value;
        return;
    }
    s.entries.emplace_back(entry, value);
    s.after.emplace_back();
}

void CIniFile::Remove(const CString& section, const CString& entry)
{
    Section* s = Find(section);
    if (!s)
        return;
    const std::string key = IndexKey(entry);
    // Runs backwards so that an erase does not shift the entries still to be visited.
    for (size_t i = s->entries.size(); i-- > 0;) {
        if (IndexKey(s->entries[i].first) != key)
            continue;
        // The lines kept after the entry stay where they were: after what stood before it.
        std::vector<std::string>& into = i > 0 ? s->after[i - 1] : s->lead;
        into.insert(into.end(), s->after[i].begin(), s->after[i].end());
        s->entries.erase(s->entries.begin() + static_cast<std::ptrdiff_t>(i));
        s->after.erase(s->after.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Entries behind the removed one moved down by one, so their stored positions are stale until
    // this.
    Reindex();
}

void CIniFile::RemoveSection(const CString& section)
{
    const std::string key = IndexKey(section);
    // The comment lines kept in the section's lead and after lists go with it.
    std::erase_if(m_sections, [&](const Section& s) { return IndexKey(s.name) == key; });
    Reindex();
}
