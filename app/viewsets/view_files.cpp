// Writing and reading handle lists and view files.
#include "app/viewsets/view_files.h"

#include "model/base/clipboard_files.h"
#include "platform/files.h"
#include "platform/text.h"

#include <cctype>
#include <cstdio>
#include <memory>

namespace {

// Turns handle lists and view files into text and back. The writers build the whole text in memory
// and pass it to WriteFileAtomically. A handle list is read whole and cut into tokens by
// ParseHandleList, while a view file is read as a stream: first the coordinate system, then line
// by line. Both readers rely on ScanHex for the number itself but treat unreadable text
// differently: the list keeps a 0 in its place, the view file drops the line.
void AppendHandleLine(std::string* out, uint32_t h)
{
    out->append(FormatText("0X%X", h).Str());
    out->append("\r\n");
}

// "%X" at p: blanks skipped, an optional sign and "0X"/"0x", hexadecimal digits. Returns the
// position after what was read and sets *value; when no digit follows, *ok is false.
size_t ScanHex(const std::string& s, size_t p, uint32_t* value, bool* ok)
{
    while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p])))
        ++p;
    size_t start = p;
    bool negative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        negative = s[p] == '-';
        ++p;
    }
    // The prefix is taken only when a hexadecimal digit follows it. "0X1F" gives 31, but in "0XG"
    // the 0 is read as the number and scanning stops at the X.
    if (p + 1 < s.size() && s[p] == '0' && (s[p + 1] == 'x' || s[p + 1] == 'X') &&
        p + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[p + 2])))
        p += 2;
    uint32_t v = 0;
    size_t digits = 0;
    while (p < s.size() && std::isxdigit(static_cast<unsigned char>(s[p]))) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[p])));
        // Unsigned arithmetic wraps, so more than eight significant digits keep the low 32 bits:
        // "123456789" gives 0x23456789.
        v = v * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
        ++p;
        ++digits;
    }
    *ok = digits > 0;
    *value = negative ? 0u - v : v;
    return *ok ? p : start;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

std::string FormatHandleList(const std::vector<uint32_t>& handles)
{
    std::string out;
    for (uint32_t h : handles)
        AppendHandleLine(&out, h);
    return out;
}

// Nothing in the text marks where nodes end and parts begin. AddHandlesToViewSets tells them apart
// on import by looking each handle up in the tower.
std::string FormatViewFile(const UCS_STRU& ucs, const std::vector<uint32_t>& nodeHandles,
                           const std::vector<uint32_t>& partHandles)
{
    std::string out = FormatClipUcs(ucs);
    for (uint32_t h : nodeHandles)
        AppendHandleLine(&out, h);
    for (uint32_t h : partHandles)
        AppendHandleLine(&out, h);
    return out;
}

std::vector<uint32_t> ParseHandleList(const std::string& text)
{
    std::vector<uint32_t> handles;
    size_t p = 0;
    while (true) {
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
            ++p;
        if (p >= text.size())
            break;
        uint32_t v = 0;
        bool ok = false;
        size_t next = ScanHex(text, p, &v, &ok);
        if (ok) {
            handles.push_back(v);
            // Reading resumes right after the last digit, not at the next blank, so "12G" gives
            // 0x12 and then a 0 for the "G".
            p = next;
        } else {
            // The original reader stopped moving here and read 0 forever; skip the bad token.
            handles.push_back(0);
            while (p < text.size() && !std::isspace(static_cast<unsigned char>(text[p])))
                ++p;
        }
    }
    return handles;
}

bool WriteHandleListFile(const std::filesystem::path& path, const std::vector<uint32_t>& handles)
{
    return WriteFileAtomically(path, FormatHandleList(handles));
}

bool WriteViewFile(const std::filesystem::path& path, const UCS_STRU& ucs, const std::vector<uint32_t>& nodeHandles,
                   const std::vector<uint32_t>& partHandles)
{
    return WriteFileAtomically(path, FormatViewFile(ucs, nodeHandles, partHandles));
}

bool ReadHandleListFile(const std::filesystem::path& path, std::vector<uint32_t>* handles)
{
    // With an error code passed, a path that cannot be examined gives false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::string text;
    if (!ReadWholeFile(path, text))
        return false;
    *handles = ParseHandleList(text);
    return true;
}

ViewFileRead ReadViewFile(const std::filesystem::path& path, UCS_STRU* ucs, std::vector<uint32_t>* handles)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return ViewFileRead::cannotOpen;
    std::unique_ptr<std::FILE, FileCloser> fp(std::fopen(path.c_str(), "r"));
    if (!fp)
        return ViewFileRead::cannotOpen;
    // Reading goes into a copy, so a coordinate system that breaks off halfway leaves the caller's
    // *ucs and *handles as they were.
    UCS_STRU read = *ucs;
    if (!ReadClipUcs(read, fp.get()))
        return ViewFileRead::incomplete;
    *ucs = read;
    handles->clear();
    char line[100];
    while (std::fgets(line, sizeof(line), fp.get())) {
        uint32_t v = 0;
        bool ok = false;
        // One handle is taken from each piece that fgets returns; text after the number is
        // ignored, and a blank line leaves ok false.
        ScanHex(line, 0, &v, &ok);
        if (ok)
            handles->push_back(v);
    }
    return ViewFileRead::ok;
}
