// The point clipboard's list file.
#include "tools/point_list.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <charconv>
#include <stdexcept>

namespace {

// Turns the point list into text and back, and loads and saves it as a file. Parsing cuts the text
// into lines and consumes each from the front: the helpers shorten a string_view as they take
// blanks and numbers, and what is left is the name. Writing has two forms, a precise one for the
// file and a short one for the desktop's clipboard.
void SkipBlanks(std::string_view& s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
}

// Cuts the number off the front of s only on success; on failure s has lost just its leading
// blanks.
bool TakeNumber(std::string_view& s, double& value)
{
    SkipBlanks(s);
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+')
        ++first; // from_chars takes no plus sign
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end == first)
        return false;
    if (end != last && *end != ' ' && *end != '\t')
        return false; // "12abc" is no number
    // Counted from the start of s and not from first, so a skipped plus sign is removed too.
    s.remove_prefix(size_t(end - s.data()));
    return true;
}

// Fixed-point text in the "C" locale whatever the desktop's locale (Qt sets it from the
// environment, and a decimal comma would break the file).
std::string Fixed(double v, int decimals)
{
    // Room for the longest double in fixed form: 309 digits, a sign, a point and the 14 decimals
    // used for the file make 325.
    char text[400];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

std::string ShortNumber(double v)
{
    std::string s = Fixed(v, 6);
    // The decimal point ends this loop, so zeros of the whole part survive: "1500.000000" becomes
    // "1500." and then "1500".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A tiny negative value such as -0.0000001 is rounded to "-0.000000" and trimmed to "-0".
    if (s == "-0")
        s = "0";
    return s;
}

} // namespace

std::filesystem::path PointListPath() { return GetConfigRoot() / "SniporaPoints.txt"; }

std::vector<ClipListPoint> ParsePointList(std::string_view text, int* skipped)
{
    std::vector<ClipListPoint> points;
    int bad = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line end leaves the text empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Files with CRLF line ends would otherwise carry the '\r' into the name.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view rest = line;
        SkipBlanks(rest);
        if (rest.empty())
            continue;
        double xyz[3];
        if (!TakeNumber(rest, xyz[0]) || !TakeNumber(rest, xyz[1]) || !TakeNumber(rest, xyz[2])) {
            ++bad;
            continue;
        }
        SkipBlanks(rest);
        points.push_back({ f3dPoint(xyz[0], xyz[1], xyz[2]), std::string(rest) });
    }
    if (skipped)
        *skipped = bad;
    return points;
}

std::string FormatPointList(const std::vector<ClipListPoint>& points)
{
    std::string text;
    for (const ClipListPoint& p : points) {
        text += Fixed(p.point.x, 14) + ' ' + Fixed(p.point.y, 14) + ' ' + Fixed(p.point.z, 14);
        std::string name = p.name;
        // A line break inside a name would split the point over two lines when the file is read
        // back.
        for (char& c : name)
            if (c == '\n' || c == '\r')
                c = ' ';
        if (!name.empty())
            text += ' ' + name;
        text += '\n';
    }
    return text;
}

std::string FormatPointsForCopy(const std::vector<ClipListPoint>& points)
{
    std::string text;
    for (const ClipListPoint& p : points)
        text += ShortNumber(p.point.x) + ',' + ShortNumber(p.point.y) + ',' + ShortNumber(p.point.z) + '\n';
    return text;
}

std::vector<ClipListPoint> LoadPointList(const std::filesystem::path& path, int* skipped)
{
    // Set before the early return, so the caller gets a count of 0 for an absent file too.
    if (skipped)
        *skipped = 0;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return {};
    std::string bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, &error))
        throw std::runtime_error("无法读取点坐标文件 " + path.string() + ": " + error);
    return ParsePointList(bytes, skipped);
}

bool SavePointList(const std::filesystem::path& path, const std::vector<ClipListPoint>& points)
{
    return WriteFileAtomically(path, FormatPointList(points));
}
