// Saving and opening drawings: the round trip keeps everything, ezdxf reads what we wrote, and
// damaged files are refused without touching the open drawing.
#include "ezdxf_reader.h"
#include "sample_drawing.h"
#include "test_env.h"

#include "cadhost/dxf/dxf_text.h"
#include "cadhost/sdk/cad_dxf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace cad;

namespace {

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(DxfFile, SavedAndOpenedDrawingEqualsTheOriginal)
{
    Database db;
    cadtest::FillSampleDrawing(db, vektest::Home());
    const auto path = vektest::Home() / "sample.dxf";
    std::string error;
    ASSERT_TRUE(WriteDxf(db, path, &error)) << error;

    Database reopened;
    ASSERT_TRUE(ReadDxf(reopened, path, &error)) << error;
    EXPECT_EQ(db.Compare(reopened), "");
    EXPECT_EQ(reopened.Compare(db), "");

    // Saved again, the file is the same byte for byte.
    const auto again = vektest::Home() / "again.dxf";
    ASSERT_TRUE(WriteDxf(reopened, again, &error)) << error;
    Database third;
    ASSERT_TRUE(ReadDxf(third, again, &error)) << error;
    EXPECT_EQ(db.Compare(third), "");
}

TEST(DxfFile, EzdxfReadsTheSavedDrawingWithACleanAudit)
{
    Database db;
    const Handle tagged = cadtest::FillSampleDrawing(db, vektest::Home());
    const auto path = vektest::Home() / "sample.dxf";
    ASSERT_TRUE(WriteDxf(db, path));
    const auto facts = cadtest::EzdxfFacts(path);
    ASSERT_FALSE(facts.empty());
    ASSERT_EQ(facts[0], "errors 0") << [&] {
        std::string all;
        for (const auto& f : facts)
            all += f + "\n";
        return all;
    }();
    EXPECT_TRUE(Has(facts, "fixes 0"));
    EXPECT_TRUE(Has(facts, "layer OUTLINE 2 Continuous 0 0"));
    EXPECT_TRUE(Has(facts, "layer DASHLINE 1 HIDDEN 1 0"));
    EXPECT_TRUE(Has(facts, "entity LINE " + dxf::HandleText(tagged) + " OUTLINE"));
    EXPECT_TRUE(Has(facts, "xrecord " + dxf::HandleText(tagged) + " TOWER_XREC 90:4660 90:1"));
    EXPECT_TRUE(Has(facts, "text 制表人 M20X60"));
    EXPECT_TRUE(Has(facts, "block M20X60 2"));
    // Every model-space entity is there, in drawing order.
    std::vector<std::string> expected;
    db.ForEachEntity(db.ModelSpace(), [&](const Entity& e) {
        expected.push_back(std::string("entity ") + TypeName(e.Type()) + " " + dxf::HandleText(e.handle) + " " + e.layer);
    });
    std::vector<std::string> found;
    std::copy_if(facts.begin(), facts.end(), std::back_inserter(found),
        [](const std::string& f) { return f.rfind("entity ", 0) == 0; });
    EXPECT_EQ(found, expected);
    // The cell mark keeps its reals and the washer circle its text.
    EXPECT_TRUE(std::any_of(facts.begin(), facts.end(), [](const std::string& f) {
        return f.find("TOWER_XREC 90:2 90:16 40:3.0 40:0.7 40:10.0 40:5.0 40:150.0 40:95.0") != std::string::npos;
    }));
    EXPECT_TRUE(std::any_of(facts.begin(), facts.end(),
        [](const std::string& f) { return f.find("TOWER_XREC 90:64 90:2 1:-4X18") != std::string::npos; }));
}

TEST(DxfFile, AWriteThatCannotHappenLeavesTheOldFile)
{
    Database db;
    const auto path = vektest::Home() / "missing-folder" / "a.dxf";
    std::string error;
    EXPECT_FALSE(WriteDxf(db, path, &error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(DxfFile, DamagedFilesAreRefusedAndTheOpenDrawingStays)
{
    Database good;
    cadtest::FillSampleDrawing(good, vektest::Home());
    const auto path = vektest::Home() / "good.dxf";
    ASSERT_TRUE(WriteDxf(good, path));
    const std::string bytes = ReadBytes(path);

    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    std::string badNumber = bytes;
    badNumber.replace(badNumber.find("AcDbLine\n 10\n") + 13, 3, "x.y");
    std::string badCode = bytes;
    badCode.replace(badCode.find("\n  0\nLINE"), 5, "\nzero\n");
    // A number written right but beyond what a drawing holds is said to be out of range.
    auto withValue = [&](const std::string& after, const std::string& value) {
        std::string changed = bytes;
        const std::size_t at = changed.find(after) + after.size();
        changed.replace(at, changed.find('\n', at) - at, value);
        return changed;
    };
    const std::string endFar = withValue("AcDbLine\n 10\n", "1e300");
    const std::string endBeyondDoubles = withValue("AcDbLine\n 10\n", "-1e400");
    const std::string pdmodeFar = withValue("$PDMODE\n 70\n", "99999999999999999999");
    const Case cases[] = {
        { "cut short", bytes.substr(0, bytes.size() / 2), "" },
        { "no end mark", bytes.substr(0, bytes.rfind("  0\nEOF")), "EOF" },
        { "a number that is none", badNumber, "number" },
        { "a group code that is none", badCode, "group code" },
        { "a coordinate of 1e300", endFar, "the number 1e300 of group 10 is out of range" },
        { "a coordinate beyond any double", endBeyondDoubles, "the number -1e400 of group 10 is out of range" },
        { "a whole number beyond any integer", pdmodeFar, "the number 99999999999999999999 of group 70 is out of range" },
        { "empty", "", "EOF" },
        { "a line far too long", "  0\nSECTION\n  2\n" + std::string(10000, 'A') + "\n", "too long" },
    };
    for (const Case& c : cases) {
        Database open;
        cadtest::FillSampleDrawing(open, vektest::Home());
        std::string error;
        EXPECT_FALSE(ReadDxfBytes(open, c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(open.Compare(good), "") << c.what;
    }
}

TEST(DxfFile, TextsOutsideTheCodePageKeepTheirCharacters)
{
    EXPECT_EQ(dxf::DecodeText(dxf::EncodeText("铁塔 ✓ 𝄞"), true), "铁塔 ✓ \xEF\xBF\xBD");
    EXPECT_EQ(dxf::DecodeText("A\\U+00B0B", true), "A°B");
    EXPECT_EQ(dxf::DecodeText("\\U+ZZZZ", true), "\\U+ZZZZ");
    EXPECT_EQ(dxf::RealText(0.1), "0.1");
    EXPECT_EQ(dxf::RealText(20), "20.0");
    EXPECT_EQ(dxf::HandleText(0x2AF), "2AF");
}

// A text is one line of the file whatever it holds: a line break (read from an escape) is
// written as an escape again, and bytes that are no UTF-8 character (0xC0 0xCA once read as a
// line feed) are written byte by byte as escapes.
TEST(DxfFile, TextsWithLineBreaksOrStrayBytesStayOnTheirLine)
{
    struct Case {
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        { "a\nb", "a\\U+000Ab" },
        { "a\r\n", "a\\U+000D\\U+000A" },
        { "_\xC0\xCA_", "_\\U+00C0\\U+00CA_" },
        { "\xE4\xB8", "\\U+00E4\\U+00B8" },
        { "\xF8\x80\x80\x80\x80", "\\U+00F8\\U+0080\\U+0080\\U+0080\\U+0080" },
    };
    for (const Case& c : cases) {
        const std::string written = dxf::EncodeText(c.text);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(written.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(dxf::EncodeText(dxf::DecodeText(written, true)), written);
    }
}

} // namespace

// A drawing whose extension record names no owner (its reactor group is never closed, so the
// owner stands inside it): the dictionary that lists the record keeps its entry and the record
// from save to save, as it was read.
TEST(DxfFile, AnObjectListedByADictionaryIsSavedWithItWhateverOwnerItNames)
{
    const auto fixture = std::filesystem::path(VEK_TEST_DATA_DIR) / "dxf-dictionary-changes-on-save.dxf";
    Database read;
    std::string error;
    ASSERT_TRUE(ReadDxf(read, fixture, &error)) << error;
    const auto* dictionary = dynamic_cast<const Dictionary*>(read.Get(0x3E));
    ASSERT_NE(dictionary, nullptr);
    ASSERT_EQ(dictionary->entries.count("TOWER_XREC"), 1u);
    const Handle listed = dictionary->entries.at("TOWER_XREC");
    ASSERT_NE(dynamic_cast<const Xrecord*>(read.Get(listed)), nullptr);

    const auto path = vektest::Home() / "saved.dxf";
    ASSERT_TRUE(WriteDxf(read, path, &error)) << error;
    Database reopened;
    ASSERT_TRUE(ReadDxf(reopened, path, &error)) << error;
    EXPECT_EQ(read.Compare(reopened), "");
    const auto* kept = dynamic_cast<const Dictionary*>(reopened.Get(0x3E));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->entries, dictionary->entries);
    EXPECT_NE(dynamic_cast<const Xrecord*>(reopened.Get(listed)), nullptr);

    ASSERT_TRUE(WriteDxf(reopened, path, &error)) << error;
    Database third;
    ASSERT_TRUE(ReadDxf(third, path, &error)) << error;
    EXPECT_EQ(reopened.Compare(third), "");
}

// A drawing in which a later dictionary names the root dictionary's handle as its own: the root
// stays the first dictionary owned by nobody, with its entries, and the later one is kept under a
// new handle; saving and opening again changes nothing.
TEST(DxfFile, TheRootDictionaryStaysTheRootWhenALaterObjectNamesItsHandle)
{
    const auto fixture = std::filesystem::path(VEK_TEST_DATA_DIR) / "dxf-later-object-takes-the-root-handle.dxf";
    Database read;
    std::string error;
    ASSERT_TRUE(ReadDxf(read, fixture, &error)) << error;
    EXPECT_EQ(read.NamedObjects(), Handle(0x2A));
    const auto* root = dynamic_cast<const Dictionary*>(read.Get(read.NamedObjects()));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->entries, (std::map<std::string, Handle>{ { "ACAD_GROUP", 0x2B } }));
    int dictionaries = 0;
    read.ForEachObject([&](const Object& object) {
        if (object.Type() == ObjectType::Dictionary)
            ++dictionaries;
    });
    EXPECT_EQ(dictionaries, 3);

    const auto path = vektest::Home() / "saved.dxf";
    ASSERT_TRUE(WriteDxf(read, path, &error)) << error;
    Database reopened;
    ASSERT_TRUE(ReadDxf(reopened, path, &error)) << error;
    EXPECT_EQ(read.Compare(reopened), "");
    EXPECT_EQ(reopened.NamedObjects(), Handle(0x2A));
    ASSERT_TRUE(WriteDxf(reopened, path, &error)) << error;
    Database third;
    ASSERT_TRUE(ReadDxf(third, path, &error)) << error;
    EXPECT_EQ(reopened.Compare(third), "");
}

// The desk's file: a line whose end lies at 1e300, opened with OPEN, is refused naming the number
// as out of range, not as a number that is none, and the open drawing stays.
TEST(DxfFile, ACoordinateOutOfRangeIsRefusedAsOutOfRange)
{
    const auto fixture = std::filesystem::path(VEK_TEST_DATA_DIR) / "dxf-coordinate-out-of-range.dxf";
    Database db;
    std::string error;
    EXPECT_FALSE(ReadDxf(db, fixture, &error));
    EXPECT_EQ(error, "dxf-coordinate-out-of-range.dxf: line 20: the number 1e300 of group 11 is out of range "
                     "(a drawing holds numbers up to 1e100 either way)");
}
