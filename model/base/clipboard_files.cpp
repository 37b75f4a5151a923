// The clipboard files: their text, their atomic writers and their all-or-nothing readers.
#include "model/base/clipboard_files.h"

#include "model/base/c_scan.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/ui.h"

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

// Reads count values "%lf " into values; false with the message when one is missing or garbled.
bool ReadValues(std::FILE* fp, double* values, int count)
{
    FileCharSource in(fp);
    for (int i = 0; i < count; ++i) {
        if (ScanDouble(in, &values[i]) != ScanStatus::ok) {
            ShowMessage(kClipIncompleteText, MB_OK);
            return false;
        }
        SkipBlanks(in);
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
