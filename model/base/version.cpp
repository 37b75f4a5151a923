// Version strings of the stored formats: split, compare and turn into one number.
#include "model/base/version.h"

#include <cstring>
#include <string_view>

namespace {

const char* g_fileVersionText = nullptr;

// Reads a field text the way the C library's atoi reads it on a 32-bit
// platform: leading blanks, one sign, digits up to the first other character;
// values beyond the int32 range saturate as strtol does there.
int32_t ReadField(std::string_view field)
{
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1;  // keeps the sum bounded; saturated below
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    if (value < INT32_MIN)
        value = INT32_MIN;
    return int32_t(value);
}

std::string_view FieldText(std::string_view rest)
{
    size_t dot = rest.find('.');
    return dot == std::string_view::npos ? rest : rest.substr(0, dot);
}

int CompareFields(const uint32_t (&a)[4], const uint32_t (&b)[4])
{
    for (int i = 0; i < 4; ++i) {
        if (a[i] > b[i])
            return 1;
        if (a[i] < b[i])
            return -1;
    }
    return 0;
}

std::string_view View(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

}  // namespace

void SplitVersion(const char* version, uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d)
{
    uint32_t* fields[4] = {&a, &b, &c, &d};
    for (uint32_t* f : fields)
        *f = 0;
    if (!version)
        return;
    // One pass over the text: a model file compares versions a few dozen times per record.
    const char* field = version;
    for (uint32_t* f : fields) {
        const char* end = field;
        while (*end && *end != '.')
            ++end;
        *f = uint32_t(ReadField(std::string_view(field, size_t(end - field))));
        if (*end != '.' || end[1] == '\0')
            break;
        field = end + 1;
    }
}

int CompareVersion(const char* a, const char* b)
{
    uint32_t fa[4], fb[4];
    SplitVersion(a, fa[0], fa[1], fa[2], fa[3]);
    SplitVersion(b, fb[0], fb[1], fb[2], fb[3]);
    return CompareFields(fa, fb);
}

void SetFileVersionText(const char* text)
{
    g_fileVersionText = text;
}

const char* GetFileVersionText()
{
    return g_fileVersionText ? g_fileVersionText : "";
}

int CompareFileVersion(const char* v)
{
    // The fields of the file's version text, split again only when the text differs from the
    // one split last (a read compares the same text a few million times).
    thread_local struct {
        char text[32] = {};
        uint32_t fields[4] = {};
        bool split = false;
    } last;
    const char* text = GetFileVersionText();
    const size_t length = strnlen(text, sizeof last.text);
    if (length == sizeof last.text)
        return CompareVersion(text, v);
    if (!last.split || std::memcmp(last.text, text, length + 1) != 0) {
        std::memcpy(last.text, text, length + 1);
        SplitVersion(text, last.fields[0], last.fields[1], last.fields[2], last.fields[3]);
        last.split = true;
    }
    uint32_t fv[4];
    SplitVersion(v, fv[0], fv[1], fv[2], fv[3]);
    return CompareFields(last.fields, fv);
}

int32_t VersionToInt(const char* version)
{
    std::string_view rest = View(version);
    uint32_t fields[4] = {0, 0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        std::string_view field = FieldText(rest);
        fields[k] = uint32_t(ReadField(field));
        int64_t n = int64_t(rest.size()) - int64_t(field.size()) - 1;
        if (n == 0)
            return 0;  // the text ends with the '.' right after this field
        rest = n < 0 ? std::string_view() : rest.substr(rest.size() - size_t(n));
    }
    fields[3] = uint32_t(ReadField(FieldText(rest)));
    // Unsigned arithmetic wraps where the signed original would overflow.
    uint32_t sum = fields[0] * 1000000u + fields[1] * 10000u + fields[2] * 100u + fields[3];
    return int32_t(sum);
}
