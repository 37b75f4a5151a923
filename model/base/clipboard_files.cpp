// The clipboard files: their text, their atomic writers and their all-or-nothing readers.
#include "model/base/clipboard_files.h"

#include "model/base/c_scan.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <memory>

namespace {

// "%.14lf " in the "C" locale: to_chars gives the same digits as printf, whatever the process
// locale (1.5 -> "1.50000000000000 ").
void AppendValue(std::string& text, double value)
{
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 14);
    if (ec == std::errc())
        text.append(buffer, end);
    else
        text.append("0.00000000000000"); // cannot happen: the buffer holds any double
    text.push_back(' ');
}

void AppendPoint(std::string& text, const f3dPoint& point)
{
    AppendValue(text, point.x);
    AppendValue(text, point.y);
    AppendValue(text, point.z);
}

// The line end of the text-mode files of the original platform.
constexpr const char* kLineEnd = "\r\n";

int WriteText(const char* fileName, const std::string& text, std::FILE* fp)
{
    bool written = false;
    if (fp) {
        written = std::fwrite(text.data(), 1, text.size(), fp) == text.size() && !std::ferror(fp);
    } else {
        try {
            written = WriteFileAtomically(ClipFilePath(fileName), text);
        } catch (const std::exception&) {
            written = false; // the system folder cannot be made
        }
    }
    if (!written) {
        ShowMessage(kClipWriteFailedText, MB_OK);
        return 0;
    }
    return 1;
}

using FileCloser = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens the named clipboard file for reading unless the caller gave an open file; null with the
// message when there is nothing to read.
std::FILE* OpenForReading(const char* fileName, std::FILE* given, FileCloser& owner)
{
    if (given)
        return given;
    std::FILE* fp = nullptr;
    try {
        fp = std::fopen(ClipFilePath(fileName).c_str(), "rb");
    } catch (const std::exception&) {
        fp = nullptr;
    }
    if (!fp) {
        ShowMessage(kClipNothingToPasteText, MB_OK);
        return nullptr;
    }
    owner.reset(fp);
    return fp;
}

// A file source that keeps the characters of the value being read, so that a refused value can
// be told apart: a word such as "nan" or a number too large, or something else.
class KeepingSource : public CharSource {
public:
    explicit KeepingSource(std::FILE* fp)
        : m_file(fp)
    {
    }
    int Get() override
    {
        const int ch = m_file.Get();
        if (ch != EOF)
            m_kept.push_back(static_cast<char>(ch));
        return ch;
    }
    void Unget(int ch) override
    {
        if (ch == EOF)
            return;
        m_file.Unget(ch);
        if (!m_kept.empty())
            m_kept.pop_back();
    }
    void Clear() { m_kept.clear(); }
    const std::string& Kept() const { return m_kept; }

private:
    FileCharSource m_file;
    std::string m_kept;
};

bool IsWordChar(int ch)
{
    return ch != EOF && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '+' || ch == '-');
}

// The kind of a refused value: the characters the scanner took, then the rest of the word.
ClipReadFault RefusedValueFault(KeepingSource& in)
{
    for (int ch = in.Get(); IsWordChar(ch) && in.Kept().size() < 400; ch = in.Get()) {
    }
    std::string word;
    for (const char c : in.Kept())
        if (IsWordChar(static_cast<unsigned char>(c)))
            word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    const size_t first = word.find_first_not_of("+-");
    word.erase(0, first == std::string::npos ? word.size() : first);
    if (word.rfind("nan", 0) == 0 || word.rfind("inf", 0) == 0)
        return ClipReadFault::notFinite;
    double parsed = 0;
    const std::errc ec = std::from_chars(word.data(), word.data() + word.size(), parsed).ec;
    // A number out of range whose exponent is not negative is too large for a double.
    if (ec == std::errc::result_out_of_range && word.find("e-") == std::string::npos)
        return ClipReadFault::notFinite;
    return ClipReadFault::notANumber;
}

// Reads count values "%lf " into values; the fault when one is missing or garbled. A garbled
// value is told apart (reading on past it) only when the caller asks why.
ClipReadFault ScanValues(std::FILE* fp, double* values, int count, bool tellWhy)
{
    KeepingSource in(fp);
    for (int i = 0; i < count; ++i) {
        in.Clear();
        const ScanStatus status = ScanDouble(in, &values[i]);
        if (status == ScanStatus::end)
            return ClipReadFault::cutShort;
        if (status != ScanStatus::ok)
            return tellWhy ? RefusedValueFault(in) : ClipReadFault::notANumber;
        SkipBlanks(in);
    }
    return ClipReadFault::none;
}

// Reads count values "%lf " into values; false with the message when one is missing or garbled.
bool ReadValues(std::FILE* fp, double* values, int count)
{
    if (ScanValues(fp, values, count, false) != ClipReadFault::none) {
        ShowMessage(kClipIncompleteText, MB_OK);
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path ClipFilePath(const char* fileName)
{
    return GetSystemFolder() / fileName;
}

std::string FormatClipPoint(const f3dPoint& point)
{
    std::string text;
    AppendPoint(text, point);
    return text;
}

std::string FormatClipUcs(const UCS_STRU& ucs)
{
    std::string text;
    AppendPoint(text, ucs.origin);
    AppendPoint(text, ucs.axis_x);
    AppendPoint(text, ucs.axis_y);
    AppendPoint(text, ucs.axis_z);
    text.append(kLineEnd);
    return text;
}

std::string FormatClipPlane(const f3dPoint& base, const f3dPoint& normal)
{
    std::string text;
    AppendPoint(text, base);
    AppendPoint(text, normal);
    text.append(kLineEnd);
    return text;
}

int WriteClipPoint(f3dPoint point)
{
    return WriteText(kClipPointFileName, FormatClipPoint(point), nullptr);
}

int WriteClipUcs(const UCS_STRU& ucs, std::FILE* fp)
{
    return WriteText(kClipUcsFileName, FormatClipUcs(ucs), fp);
}

int WriteClipPlane(const f3dPoint& base, const f3dPoint& normal, std::FILE* fp)
{
    return WriteText(kClipPlaneFileName, FormatClipPlane(base, normal), fp);
}

int ReadClipPoint(f3dPoint& point)
{
    FileCloser owner(nullptr, &std::fclose);
    std::FILE* fp = OpenForReading(kClipPointFileName, nullptr, owner);
    double v[3];
    if (!fp || !ReadValues(fp, v, 3))
        return 0;
    point.Set(v[0], v[1], v[2]);
    return 1;
}

int ReadClipUcs(UCS_STRU& ucs, std::FILE* fp)
{
    FileCloser owner(nullptr, &std::fclose);
    fp = OpenForReading(kClipUcsFileName, fp, owner);
    double v[12];
    if (!fp || !ReadValues(fp, v, 12))
        return 0;
    ucs.origin.Set(v[0], v[1], v[2]);
    ucs.axis_x.Set(v[3], v[4], v[5]);
    ucs.axis_y.Set(v[6], v[7], v[8]);
    ucs.axis_z.Set(v[9], v[10], v[11]);
    return 1;
}

int ReadClipPlane(f3dPoint& base, f3dPoint& normal, std::FILE* fp)
{
    FileCloser owner(nullptr, &std::fclose);
    fp = OpenForReading(kClipPlaneFileName, fp, owner);
    double v[6];
    if (!fp || !ReadValues(fp, v, 6))
        return 0;
    base.Set(v[0], v[1], v[2]);
    normal.Set(v[3], v[4], v[5]);
    return 1;
}

ClipReadFault ScanClipUcs(UCS_STRU& ucs, std::FILE* fp)
{
    double v[12];
    const ClipReadFault fault = ScanValues(fp, v, 12, true);
    if (fault != ClipReadFault::none)
        return fault;
    ucs.origin.Set(v[0], v[1], v[2]);
    ucs.axis_x.Set(v[3], v[4], v[5]);
    ucs.axis_y.Set(v[6], v[7], v[8]);
    ucs.axis_z.Set(v[9], v[10], v[11]);
    return ClipReadFault::none;
}
