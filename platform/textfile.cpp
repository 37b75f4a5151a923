// Reading and writing text files with code page and line-end conversion.
#include "platform/textfile.h"

#include "platform/codepage.h"
#include "platform/files.h"

#include <algorithm>
#include <optional>

namespace {

// The bytes of a text on disk: each '\n' without a '\r' before it as CR LF when crlf is set, in code
// page 936 when cp936 is set. One pass into one buffer of the final size: a table of a large tower is
// tens of megabytes, and a copy per conversion cost as much as building the table. False when a
// character has no code page 936 form.
bool DiskBytes(std::string_view text, bool crlf, bool cp936, std::string& out)
{
    out.clear();
    if (!crlf) {
        if (!cp936) {
            out.assign(text);
            return true;
        }
        out.reserve(text.size() + 8); // the conversion's room past its end, see AppendUtf8ToCp936
        return AppendUtf8ToCp936(text, out);
    }
    const size_t lineEnds = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    out.reserve(text.size() + lineEnds + 8);
    size_t from = 0;
    while (from < text.size()) {
        size_t eol = text.find('\n', from);
        if (eol == std::string_view::npos)
            eol = text.size();
        const std::string_view line = text.substr(from, eol - from);
        if (!cp936)
            out.append(line);
        else if (!AppendUtf8ToCp936(line, out))
            return false;
        if (eol == text.size())
            break;
        if (eol == 0 || text[eol - 1] != '\r')
            out += '\r';
        out += '\n';
        from = eol + 1;
    }
    return true;
}

// The text with CR LF line ends, as DiskBytes writes them.
std::string ToCrlf(std::string_view text)
{
    std::string out;
    DiskBytes(text, true, false, out);
    return out;
}

std::string FromCrlf(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t n;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= bytes.size())
            return false; // the sequence is cut off by the end
        for (size_t k = 1; k <= n; ++k) {
            unsigned char t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

size_t Utf8CharBoundary(std::string_view utf8, size_t maxBytes)
{
    if (maxBytes >= utf8.size())
        return utf8.size();
    size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

bool ReadTextFile(const std::filesystem::path& path, CString& text, std::string* error, TextEncoding encoding)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes, error))
        return false;
    std::string_view view(bytes);
    if (encoding == TextEncoding::automatic) {
        bool bom = view.substr(0, 3) == "\xEF\xBB\xBF";
        if (bom)
            view.remove_prefix(3);
        encoding = (bom || IsValidUtf8(view)) ? TextEncoding::utf8 : TextEncoding::cp936;
    }
    std::string utf8;
    if (encoding == TextEncoding::utf8) {
        if (!IsValidUtf8(view)) {
            if (error)
                *error = path.string() + ": not UTF-8 text";
            return false;
        }
        utf8 = std::string(view);
    } else {
        std::string reason;
        std::optional<std::string> converted = TryCp936ToUtf8(view, &reason);
        if (!converted) {
            if (error)
                *error = path.string() + ": " + reason;
            return false;
        }
        utf8 = std::move(*converted);
    }
    text = CString(FromCrlf(utf8));
    return true;
}

bool WriteTextFile(const std::filesystem::path& path, const CString& text, std::string* error, TextEncoding encoding,
                   bool crlf)
{
    const bool cp936 = encoding == TextEncoding::cp936;
    if (!crlf && !cp936)
        return WriteFileAtomically(path, text.View(), error);
    std::string bytes;
    if (!DiskBytes(text.View(), crlf, cp936, bytes)) {
        // The reason, with the place of the character in the converted text, as the whole-text
        // conversion gives it; only for a text that cannot be written.
        std::string reason = "invalid or unconvertible character";
        TryUtf8ToCp936(crlf ? ToCrlf(text.View()) : text.Str(), &reason);
        if (error)
            *error = path.string() + ": " + reason;
        return false;
    }
    return WriteFileAtomically(path, bytes, error);
}

std::vector<CString> SplitLines(const CString& text)
{
    std::vector<CString> lines;
    std::string_view rest = text.View();
    while (!rest.empty()) {
        size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
    }
    return lines;
}
