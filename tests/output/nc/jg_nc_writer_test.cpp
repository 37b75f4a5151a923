// The angle NC template language in text and binary modes: markers, fields, types, widths,
// padding, line ends, hole sections and the stamp position, against bytes laid out here by hand.
#include "output/nc/jg_nc_writer.h"

#include "platform/files.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace std::string_literals;

// The angle's axis runs along x and the gauge along y. The diameter is halved because the circle
// stores a radius, so Hole(50, 35, 20) is the hole that a driver's D20 line gives a code for.
f3dCircle Hole(double along, double gauge, double diameter)
{
    f3dCircle c;
    c.centre = f3dPoint(along, gauge, 0);
    c.radius = diameter / 2;
    return c;
}

// A writer for an angle L63x5, 1234.56 mm long, material 'S', numbered 101, without holes.
CJgNcWriter Writer(const std::string& driverText)
{
    CJgNcWriter w;
    w.driver.LoadDriverText(driverText);
    w.wingWide = 63;
    w.wingThick = 5;
    // Both roundings of this length go up, to 1235 whole and 1234.6 with one decimal, so a writer
    // that truncated would give 1234 or 1234.5 and fail the cases below.
    w.length = 1234.56;
    w.material = 'S';
    w.partNo = "101";
    return w;
}

// The lowest n bytes of v, lowest byte first, whatever the host's byte order: Le(30, 2) is 1E 00.
// n may be at most 8, since a wider shift of v is undefined.
std::string Le(uint64_t v, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

TEST(JgNcWriter, TextLinesEndInCrLfAndHashWritesALineBreak)
{
    // Two line ends are expected: one from the # and one that text mode adds after the template
    // line itself.
    CJgNcWriter w = Writer("<N>%PART_NO%#\n");
    EXPECT_EQ(w.RenderPartFile("A"), "NA101\r\n\r\n");
    // Outside the brackets nothing is printed, but the line still ends.
    w = Writer("text outside <in> side\n");
    EXPECT_EQ(w.RenderPartFile(""), "in\r\n");
}

TEST(JgNcWriter, BinaryLinesHaveNoLineEndOfTheirOwn)
{
    // Here # gives a lone LF instead of CR LF, and M follows at once because the end of the
    // template line adds nothing.
    CJgNcWriter w = Writer("PRINT_MODE BINARY\n<N>%PART_NO%#\n<M>\n");
    EXPECT_EQ(w.RenderPartFile("A"), "NA101\nM");
}

TEST(JgNcWriter, NumericFieldsByModeAndType)
{
    struct Case {
        const char* line;
        std::string text;
        std::string binary;
    };
    float f = 1234.56f;
    uint32_t fbits;
    // The bit pattern is copied, since a cast would convert the value to 1234. The float is taken
    // from 1234.56f, so its rounding to single precision is part of the expected bytes.
    std::memcpy(&fbits, &f, 4);
    double d = 1234.56;
    uint64_t dbits;
    std::memcpy(&dbits, &d, 8);
    // In text mode SHORT and INTEGER only drop the decimals, and widths have no effect on these
    // numbers. In binary mode 1235 is 0x04D3, hence D3 04, and a field without a numeric type is
    // written as rounded digits.
    const Case cases[] = {
        { "%LENGTH$SHORT$%", "1235", "\xD3\x04"s },
        { "%LENGTH$INTEGER$%", "1235", "\xD3\x04\x00\x00"s },
        { "%length$short$%", "1235", "\xD3\x04"s }, // keys and types in any case
        { "%LENGTH%", "1234.6", "1235" },
        { "%LENGTH$FLOAT$%", "1234.6", Le(fbits, 4) },
        { "%LENGTH$DOUBLE$%", "1234.6", Le(dbits, 8) },
        { "%LENGTH$TEXT@8$%", "1234.6", "1235    " },
        { "%LENGTH$X@3$%", "1234.6", "123" }, // cut to the width
        { "%LENGTH$X@6$%%WING_WIDE%", "1234.663.0", "1235  63    " }, // the width carries on
        { "%LENGTH$X@6$%%WING_WIDE$X$%", "1234.663.0", "1235  63" }, // a type part without @ drops it
        { "%WING_THICK$SHORT$%", "5", "\x05\x00"s },
        { "%MARK_POS$X@5$%", "100.0", "100\0\0"s }, // zero bytes pad the positions
        { "%UNKNOWN%", "", "" },
        { "%LENGTH$X@500$%", "1234.6", "1235" + std::string(96, ' ') }, // widths end at 100 bytes
    };
    for (const Case& c : cases) {
        CJgNcWriter text = Writer(std::string(c.line) + "\n");
        EXPECT_EQ(text.RenderPartFile(""), c.text + "\r\n") << c.line;
        CJgNcWriter binary = Writer("PRINT_MODE BINARY\n" + std::string(c.line) + "\n");
        EXPECT_EQ(binary.RenderPartFile(""), c.binary) << c.line;
    }
}

TEST(JgNcWriter, TextFieldsByMode)
{
    struct Case {
        const char* line;
        char material;
        std::string text;
        std::string binary;
    };
    // 'H' and 'G' take their codes from the driver's Q345 and Q390 lines, while 'S' has no line
    // there and gives A3F. As a number, 345 is 0x0159, hence 59 01. BYTE takes a decimal character
    // code, which lets a template print "<" and "%", otherwise read as markup.
    const Case cases[] = {
        { "%MATERIAL%", 'S', "A3F", "A3F" },
        { "%MATERIAL%", 's', "A3F", "A3F" },
        { "%MATERIAL%", 'H', "345", "345" },
        { "%MATERIAL$SHORT$%", 'H', "345", "\x59\x01"s },
        { "%MATERIAL$INTEGER$%", 'H', "345", "\x59\x01"s }, // two bytes for INTEGER too
        { "%MATERIAL$X@5$%", 'G', "390", "390  " }, // Q390: the driver's own code
        { "%MATERIAL$X@5$%", 'h', "345", "345  " },
        { "%PART_NO$X@8$%", 'S', "P101", "P101    " },
        { "%JG_GUIGE$X@8$%", 'S', "L63*5   ", "L63*5   " }, // padded in text mode too
        { "%JG_GUIGE%", 'S', "L63*5", "L63*5" },
        { "%BYTE$13$%", 'S', "\r", "\r" },
        { "%BYTE$10$%", 'S', "\r\n", "\n" },
        { "<%BYTE$60$%%BYTE$37$%>", 'S', "<%", "<%" },
    };
    for (const Case& c : cases) {
        const std::string driver = "Q345 345\nQ390 390\n";
        CJgNcWriter text = Writer(driver + c.line + "\n");
        text.material = c.material;
        EXPECT_EQ(text.RenderPartFile("P"), c.text + "\r\n") << c.line;
        CJgNcWriter binary = Writer(driver + "PRINT_MODE BINARY\n" + c.line + "\n");
        binary.material = c.material;
        EXPECT_EQ(binary.RenderPartFile("P"), c.binary) << c.line;
    }
}

TEST(JgNcWriter, HoleSectionsRepeatPerHoleSortedAlongTheAngle)
{
    // The marker with the slash opens a section and the one without it closes it, the reverse of
    // HTML. Marker names are matched in any case.
    CJgNcWriter w = Writer(
        "PRINT_MODE BINARY\n"
        "D20 M20\n"
        "D16 M16\n"
        "<H>\n"
        "</WING_X_HOLE>\n"
        "<X>%HOLE_HEAD%%HOLE_LEN_POS$X@6$%%HOLE_G_POS$SHORT$%\n"
        "<WING_X_HOLE>\n"
        "</wing_y_hole>\n"
        "<Y>%HOLE_LEN_POS$SHORT$%%HOLE_HEAD%\n"
        "<wing_y_hole>\n"
        "<E>\n");
    // The hole at 120 is listed second but must come out first, so the order is the writer's work
    // and not the input's.
    w.holesX = { Hole(300, 25, 20), Hole(120, 30, 16), Hole(300, 40, 24) };
    w.holesY = { Hole(50, 35, 20) };
    // The s suffix keeps the zero bytes inside the literals; a plain "120\0\0\0" would end after
    // its three digits.
    const std::string expected = "H"s + "X" + "M16" + "120\0\0\0"s + Le(30, 2) + "X" + "M20" + "300\0\0\0"s + Le(25, 2)
        + "X" + "" + "300\0\0\0"s + Le(40, 2) // no code for M24; equal positions keep their order
        + "Y" + Le(50, 2) + "M20" + "E";
    EXPECT_EQ(w.RenderPartFile(""), expected);
}

TEST(JgNcWriter, SectionsWithoutHolesVanishAndOpenSectionsRunToTheEnd)
{
    // The Y section is never closed, so the Z line belongs to it: it vanishes with Y when there
    // are no holes and is repeated after each Y line when there are two.
    CJgNcWriter w = Writer("<A>\n</WING_X_HOLE>\n<X>\n<WING_X_HOLE>\n</WING_Y_HOLE>\n<Y>%HOLE_LEN_POS$SHORT$%\n<Z>\n");
    EXPECT_EQ(w.RenderPartFile(""), "A\r\n");
    w.holesY = { Hole(10, 0, 20), Hole(20, 0, 20) };
    EXPECT_EQ(w.RenderPartFile(""), "A\r\nY10\r\nZ\r\nY20\r\nZ\r\n");
}

TEST(JgNcWriter, AClosingLineOutsideItsSectionPrintsItsText)
{
    // No section is open here, so the marker is read as ordinary bracketed text.
    CJgNcWriter w = Writer("<WING_Y_HOLE>\n");
    EXPECT_EQ(w.RenderPartFile(""), "WING_Y_HOLE\r\n");
}

TEST(JgNcWriter, HoleFieldsOutsideASectionWriteNothing)
{
    // The hole has a code and a position, so the fields are empty only because no section is open.
    // The bars show that each of the three is empty by itself.
    CJgNcWriter w = Writer("D20 M20\n<%HOLE_HEAD%|%HOLE_G_POS%|%HOLE_LEN_POS%>\n");
    w.holesX = { Hole(10, 0, 20) };
    EXPECT_EQ(w.RenderPartFile(""), "||\r\n");
}

TEST(JgNcWriter, StampMovesPastTheHoles)
{
    struct Case {
        std::vector<double> x, y;
        double mark;
    };
    // The stamp needs the stretch from 20 before it to 80 after it free of holes, edges excluded.
    // At 100 that is 80 to 180, so 81 blocks it and 180 does not. In the last row 200 fails
    // because 181 and 230 lie between 180 and 280, while at 250 the stretch begins at 230, which
    // is only an edge.
    const Case cases[] = {
        { {}, {}, 100 },
        { { 90, 160 }, {}, 200 },
        { { 160 }, { 90 }, 200 }, // the Y leg counts too
        { { 79 }, {}, 100 }, // 20 before the stamp is already outside
        { { 180 }, {}, 100 }, // 80 after it too
        { { 81, 130, 181, 230 }, {}, 250 }, // 130 and 230 lie on the window's edges
    };
    for (const Case& c : cases) {
        // No driver is loaded, as the position follows from the holes alone.
        CJgNcWriter w;
        for (double x : c.x)
            w.holesX.push_back(Hole(x, 0, 20));
        for (double y : c.y)
            w.holesY.push_back(Hole(y, 0, 20));
        EXPECT_DOUBLE_EQ(w.MarkPos(), c.mark);
    }
}

TEST(JgNcWriter, PartFilesAreNamedByTheExtensionAndWrittenWhole)
{
    CJgNcWriter w = Writer("<%PART_NO%>\n");
    const std::filesystem::path base = vektest::Home() / "A101";
    EXPECT_EQ(w.PartFilePath(base), vektest::Home() / "A101.dat");
    ASSERT_EQ(w.WriteNcFile(base, "ABCDEFG"), 1);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(vektest::Home() / "A101.dat", bytes));
    EXPECT_EQ(bytes, "ABCDE101\r\n") << "the prefix is cut to five characters";
    // Without an extension the path stays as given, with no trailing dot.
    w.driver.fileExtension.clear();
    EXPECT_EQ(w.PartFilePath(base), base);
    std::string error;
    // The writer does not create a missing parent folder: it returns 0 and puts the reason in
    // error.
    EXPECT_EQ(w.WriteNcFile(vektest::Home() / "missing" / "A1", "", &error), 0);
    EXPECT_FALSE(error.empty());
}

TEST(JgNcWriter, AnEmptyTemplateWritesAnEmptyFile)
{
    // The prefix is printed only through a part number field, so without template lines even "A"
    // leaves no trace.
    CJgNcWriter w;
    EXPECT_EQ(w.RenderPartFile("A"), "");
}

} // namespace
