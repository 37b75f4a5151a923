// Reading the angle NC driver file: keywords, hole codes, the part template and directory blocks.
#include "output/nc/jg_nc_driver.h"

#include "output/nc/nc_markers.h"
#include "output/nc/nc_text.h"
#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <climits>

using nctext::LeadingInt;
using nctext::SameNoCase;

namespace {

// Lines are read in pieces of at most 199 bytes, as a 200-byte line buffer takes them: a longer
// line arrives as several lines. The newline that ends a piece is removed; Windows line ends
// count as one newline, and a zero byte ends the line's text.
std::vector<std::string> SplitLines(std::string_view bytes)
{
    constexpr size_t kPiece = 199;
    std::vector<std::string> lines;
    std::string piece;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        piece += c;
        if (c == '\n' || piece.size() == kPiece) {
            lines.push_back(std::move(piece));
            piece.clear();
        }
    }
    if (!piece.empty())
        lines.push_back(std::move(piece));
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        if (size_t nul = line.find('\0'); nul != std::string::npos)
            line.resize(nul);
    }
    return lines;
}

bool IsSeparator(char c)
{
    return c == ' ' || c == '=' || c == '\n';
}

// The tokens of a line, separated by runs of blanks and "=" (a tab is no separator).
std::vector<std::string_view> Tokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsSeparator(line[i]))
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

NcPrintMode ModeOf(std::string_view value)
{
    return SameNoCase(value, "BINARY") ? NcPrintMode::Binary : NcPrintMode::Text;
}

std::string Cut(std::string_view text, size_t max)
{
    return std::string(text.substr(0, max));
}

// The keys that write something of the part (BYTE writes a constant).
bool IsPartKey(std::string_view key)
{
    for (const char* known : { "LENGTH", "WING_WIDE", "WING_THICK", "MATERIAL", "PART_NO", "HOLE_HEAD", "JG_GUIGE",
                               "HOLE_G_POS", "HOLE_LEN_POS", "MARK_POS" })
        if (SameNoCase(key, known))
            return true;
    return false;
}

// A record line's markers as the writer reads them: the marker left open at the line's end
// (WalkNcMarkers), and whether a field of the part is closed on the line.
struct MarkerScan {
    char open = '\0';
    bool partField = false;
};

MarkerScan ScanMarkers(std::string_view line)
{
    struct PartFields : CNcMarkerVisitor {
        bool found = false;
        void Field(std::string_view field) override { found = found || IsPartKey(field.substr(0, field.find('$'))); }
    } fields;
    const char open = WalkNcMarkers(line, fields);
    return { open, fields.found };
}

} // namespace

int CJgNcDriver::LoadDriverFile(const std::filesystem::path& path)
{
    if (path.empty())
        return 0;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return 0;
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return 0;
    LoadDriverText(bytes);
    return 1;
}

void CJgNcDriver::LoadDriverText(std::string_view bytes)
{
    dirBlocks.clear();
    holeCodes.clear();
    recordLines.clear();
    m_lineNo = 0;
    m_openMarker.clear();
    m_openBlockLine = 0;
    m_partField = false;
    m_holeSectionLine = 0;
    bool inBlock = false;
    int blockLine = 0;
    for (const std::string& line : SplitLines(bytes)) {
        ++m_lineNo;
        if (inBlock)
            inBlock = ReadBlockLine(dirBlocks.back(), line);
        else if (std::vector<std::string_view> t = Tokens(line); !t.empty() && SameNoCase(t[0], "</DIRECTORY>")) {
            dirBlocks.emplace_back();
            inBlock = true;
            blockLine = m_lineNo;
        } else {
            ReadTopLine(line);
        }
    }
    if (inBlock)
        m_openBlockLine = blockLine;
}

void CJgNcDriver::ReadTopLine(const std::string& line)
{
    const std::vector<std::string_view> t = Tokens(line);
    if (t.empty()) {
        recordLines.push_back(line);
        return;
    }
    auto addRecord = [&] {
        CheckHoleSection(line);
        CheckRecordLine(line);
        m_partField = m_partField || ScanMarkers(line).partField;
        recordLines.push_back(line);
    };
    // A keyword whose value is missing is ignored; only the extension may be set empty.
    const std::string_view key = t[0];
    const bool hasValue = t.size() > 1;
    if (SameNoCase(key, "PRINT_MODE")) {
        if (hasValue)
            printMode = ModeOf(t[1]);
    } else if (SameNoCase(key, "FILE_EXTENSION")) {
        fileExtension = hasValue ? Cut(t[1], kExtensionMax) : std::string();
    } else if (SameNoCase(key, "Q235")) {
        if (hasValue)
            q235Code = Cut(t[1], kCodeMax);
    } else if (SameNoCase(key, "Q345")) {
        if (hasValue)
            q345Code = Cut(t[1], kCodeMax);
    } else if (SameNoCase(key, "Q390")) {
        if (hasValue)
            q390Code = Cut(t[1], kCodeMax);
    } else if (key[0] == 'D' || key[0] == 'd') {
        if (hasValue)
            holeCodes.push_back({ static_cast<int32_t>(LeadingInt(key.substr(1))), Cut(t[1], kCodeMax) });
    } else {
        addRecord();
    }
}

bool CJgNcDriver::ReadBlockLine(CJgNcDirBlock& block, const std::string& line)
{
    // Inside a block a keyword counts only from the line's first character.
    size_t end = 0;
    while (end < line.size() && !IsSeparator(line[end]))
        ++end;
    const std::string_view first(line.data(), end);
    const std::vector<std::string_view> t = Tokens(line);
    if (end > 0 && SameNoCase(first, "<DIRECTORY>"))
        return false;
    if (end > 0 && SameNoCase(first, "PRINT_MODE")) {
        if (t.size() > 1)
            block.printMode = ModeOf(t[1]);
    } else if (end > 0 && SameNoCase(first, "DIR_FILE_NAME")) {
        if (t.size() > 1)
            block.fileName = Cut(t[1], kDirFileNameMax);
    } else {
        CheckRecordLine(line);
        block.recordLines.push_back(line);
    }
    return true;
}

void CJgNcDriver::CheckHoleSection(std::string_view line)
{
    const bool x = SameNoCase(line, "</WING_X_HOLE>");
    if (x || SameNoCase(line, "</WING_Y_HOLE>")) {
        // The writer repeats a section's lines for every hole up to its closing line: a second
        // opening line inside would be written as text before every hole line.
        if (m_holeSectionLine > 0 && m_openMarker.empty())
            m_openMarker = "第" + std::to_string(m_lineNo) + "行的" + std::string(line) + "重复:第"
                + std::to_string(m_holeSectionLine) + "行开始的孔段还没有以" + m_holeClosing + "结束";
        else if (m_holeSectionLine == 0) {
            m_holeSectionLine = m_lineNo;
            m_holeClosing = x ? "<WING_X_HOLE>" : "<WING_Y_HOLE>";
        }
    } else if (m_holeSectionLine > 0 && SameNoCase(line, m_holeClosing)) {
        m_holeSectionLine = 0;
    }
}

void CJgNcDriver::CheckRecordLine(std::string_view line)
{
    if (!m_openMarker.empty())
        return;
    switch (ScanMarkers(line).open) {
    case '%':
        m_openMarker = "第" + std::to_string(m_lineNo) + "行的字段缺少结尾的\"%\"";
        break;
    case '$':
        m_openMarker = "第" + std::to_string(m_lineNo) + "行的类型缺少结尾的\"$\"";
        break;
    case '<':
        m_openMarker = "第" + std::to_string(m_lineNo) + "行的\"<\"缺少对应的\">\"";
        break;
    default:
        break;
    }
}

std::string CJgNcDriver::Fault() const
{
    if (!m_openMarker.empty())
        return m_openMarker;
    if (m_openBlockLine > 0)
        return "第" + std::to_string(m_openBlockLine) + "行开始的目录块(</DIRECTORY>)缺少结尾的<DIRECTORY>";
    if (!m_partField)
        return "其中没有写出构件数据的NC记录(如%PART_NO%、%LENGTH%)";
    return {};
}

bool CJgNcDriver::WritesMaterial() const
{
    auto writes = [](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            std::string upper = line;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (upper.find("%MATERIAL") != std::string::npos)
                return true;
        }
        return false;
    };
    if (writes(recordLines))
        return true;
    for (const CJgNcDirBlock& block : dirBlocks)
        if (writes(block.recordLines))
            return true;
    return false;
}
