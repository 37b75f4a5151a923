// Version strings: splitting, numeric comparison, the file-version gate and the packed number.
#include "model/base/version.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the version helpers with tables of cases: a row pairs a text or two with the result
// expected, and a loop runs the rows and names the failing text. Splitting comes first, since
// comparing and packing are judged on the same kinds of short, overlong and malformed texts. The
// file-version test differs in that it works through a text registered beforehand, which has to be
// detached again.
struct SplitCase {
    const char* text;
    uint32_t a, b, c, d;
};

TEST(VersionSplit, FieldsReadAsCIntegers)
{
    const SplitCase cases[] = {
        {"2.71.1.6", 2, 71, 1, 6},
        {"2.50.00.00", 2, 50, 0, 0},
        {"2.71.0.01", 2, 71, 0, 1},
        {"2.50", 2, 50, 0, 0},
        {"2", 2, 0, 0, 0},
        {".71", 0, 71, 0, 0},
        {"2..3.4", 2, 0, 3, 4},
        {"7a.3", 7, 3, 0, 0},
        {" 2.+5.x9.4", 2, 5, 0, 4},
        {"2.-1.0.0", 2, 0xFFFFFFFFu, 0, 0},
        {"2.71.1.6.9", 2, 71, 1, 6},
        {"2.71.", 2, 71, 0, 0},
        {"", 0, 0, 0, 0},
        {"99999999999.1", 0x7FFFFFFFu, 1, 0, 0},
    };
    for (const SplitCase& c : cases) {
        // No row expects 9, so a field the split left unwritten would fail the check.
        uint32_t a = 9, b = 9, cc = 9, d = 9;
        SplitVersion(c.text, a, b, cc, d);
        EXPECT_EQ(a, c.a) << c.text;
        EXPECT_EQ(b, c.b) << c.text;
        EXPECT_EQ(cc, c.c) << c.text;
        EXPECT_EQ(d, c.d) << c.text;
    }
}

TEST(VersionSplit, NullTextSplitsToZeros)
{
    uint32_t a = 1, b = 1, c = 1, d = 1;
    SplitVersion(nullptr, a, b, c, d);
    EXPECT_EQ(a + b + c + d, 0u);
}

struct CompareCase {
    const char* a;
    const char* b;
    int expected;
};

TEST(VersionCompare, NumericFieldByField)
{
    const CompareCase cases[] = {
        {"2.71.0.01", "2.71.0.1", 0},
        {"2.50.00.00", "2.50", 0},
        {"2.52.2", "2.52.2.1", -1},
        {"2.52.2.1", "2.52.2", 1},
        {"10.0.0.0", "9.99.99.99", 1},
        {"9.99.99.99", "10.0.0.0", -1},
        {"2.-1.0.0", "2.99.0.0", 1},
        {"2.71.1.6.9", "2.71.1.6", 0},
        {"7a", "7", 0},
        {"1.05", "1.04", 1},
        {"", "0.0.0.0", 0},
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(CompareVersion(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(VersionCompare, FileVersionComparesTheTextInTransfer)
{
    char towerVersion[20] = "2.71.0.3";
    // Registers the buffer itself, so towerVersion has to live until it is replaced.
    SetFileVersionText(towerVersion);
    EXPECT_EQ(CompareFileVersion("2.71.0.3"), 0);
    // The sign is that of the file version against the argument: 3 against 2 gives 1.
    EXPECT_EQ(CompareFileVersion("2.71.0.2"), 1);
    // The text is read at each compare, so a new file version takes effect at once.
    std::strcpy(towerVersion, "2.71.0.2");
    EXPECT_EQ(CompareFileVersion("2.71.0.3"), -1);
    // Detaches the local buffer before it goes out of scope; without a text the file version
    // counts as 0.0.0.0.
    SetFileVersionText(nullptr);
    EXPECT_EQ(CompareFileVersion("0.0.0.1"), -1);
    EXPECT_EQ(CompareFileVersion(""), 0);
}

struct IntCase {
    const char* text;
    int32_t expected;
};

TEST(VersionToInt, PacksFourFields)
{
    const IntCase cases[] = {
        {"2.71.1.6", 2710106},
        {"1.00.00.06", 1000006},
        {"1.40.00.10", 1400010},
        {"2.71", 2710000},
        {"2", 2000000},
        {"2.71.", 0},
        {"2.", 0},
        {"2.71.1.", 0},
        {"2.71.1.6.9", 2710106},
        {"", 0},
        {"2.71.0.01", 2710001},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(VersionToInt(c.text), c.expected) << c.text;
    EXPECT_EQ(VersionToInt(nullptr), 0);
}

TEST(VersionToInt, LargeFieldsWrapInsteadOfOverflowing)
{
    // 5000 * 1000000 exceeds int32; the sum wraps as 32-bit arithmetic does.
    EXPECT_EQ(VersionToInt("5000.0.0.0"), int32_t(uint32_t(5000u * 1000000u)));
}

}  // namespace
