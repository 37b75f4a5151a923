// Damaged model files made from the example tower: a NaN or infinite number, a coordinate beyond any
// tower, a version text that names a layout too small for the bytes, a part pointing at nothing.
// Each is refused (or its damage named) with the file's name, and the model open before stays.
#include "model/document/vekdoc.h"
#include "model/file/towerfile.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "platform/files.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

std::filesystem::path Example(const char* name)
{
    return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" / name;
}

std::string ExampleBytes(const char* name)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(Example(name), bytes)) << name;
    return bytes;
}

double DoubleAt(const std::string& bytes, size_t offset)
{
    double v = 0;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

void SetDouble(std::string& bytes, size_t offset, double v)
{
    std::memcpy(bytes.data() + offset, &v, sizeof v);
}

// The offset of the first occurrence of the three doubles, after `from`.
size_t FindPoint(const std::string& bytes, double x, double y, double z)
{
    char pattern[24];
    std::memcpy(pattern, &x, 8);
    std::memcpy(pattern + 8, &y, 8);
    std::memcpy(pattern + 16, &z, 8);
    return bytes.find(std::string(pattern, sizeof pattern));
}

// In tower.vek: the thickness of angle 0x23 (10 mm) and the start node handle of that angle.
constexpr size_t kAngleThickness = 0x7fe;
constexpr size_t kAngleStartNode = 0x74a;

class TowerFileRefusal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        savedGauges = JgZhunJuTbl;
        savedCurrent = CTower::SetCurTower(&tower);
        // The model open before each damaged file: the example itself.
        ASSERT_TRUE(doc.OpenDocumentFile(Example("tower.vek")));
        angles = tower.Jg.GetNodeNum();
        ASSERT_GT(angles, 0);
        ui.ClearEvents();
    }
    void TearDown() override
    {
        JgZhunJuTbl = savedGauges;
        CTower::SetCurTower(savedCurrent);
    }

    std::filesystem::path Write(const char* name, const std::string& bytes)
    {
        const std::filesystem::path path = vektest::Home() / name;
        EXPECT_TRUE(WriteFileAtomically(path, bytes));
        return path;
    }

    // The open is refused with one message that names the file and holds each of the texts; the
    // model open before is kept, and so is the damaged file.
    void ExpectRefused(const std::filesystem::path& path, const std::vector<std::string>& texts)
    {
        const bool file = std::filesystem::is_regular_file(path);
        std::string before;
        ASSERT_TRUE(!file || ReadWholeFile(path, before));
        EXPECT_FALSE(doc.OpenDocumentFile(path));
        const std::vector<CString> said = ui.Messages();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].Find(path.string().c_str()), -1) << said[0].Str();
        for (const std::string& text : texts)
            EXPECT_NE(said[0].Find(text.c_str()), -1) << text << " in " << said[0].Str();
        EXPECT_EQ(tower.Jg.GetNodeNum(), angles);
        EXPECT_EQ(doc.GetPathName(), Example("tower.vek"));
        std::string after;
        ASSERT_TRUE(!file || ReadWholeFile(path, after));
        EXPECT_EQ(after, before);
        ui.ClearEvents();
    }

    CScriptedUI ui;
    CTower tower;
    CVekDoc doc {&tower};
    JgZhunJuTable savedGauges {};
    CTower* savedCurrent = nullptr;
    int angles = 0;
};

// A NaN opened without a word once, and the solid view then ended the program; "nan" went into
// the tables. The part and the field are named.
TEST_F(TowerFileRefusal, ANonFiniteNumberIsRefusedWithItsPartAndField)
{
    const std::string example = ExampleBytes("tower.vek");
    ASSERT_EQ(DoubleAt(example, kAngleThickness), 10.0);
    struct Case {
        const char* name;
        double value;
    };
    for (const Case& c : { Case { "nan-thickness.vek", std::numeric_limits<double>::quiet_NaN() },
             Case { "inf-thickness.vek", std::numeric_limits<double>::infinity() } }) {
        std::string bytes = example;
        SetDouble(bytes, kAngleThickness, c.value);
        ExpectRefused(Write(c.name, bytes), { "0X23角钢", "肢厚" });
    }
}

// A thickness, width or oddment of 1e300 mm opened without a word and went into the tables as a
// number of three hundred digits: a size larger than any tower is refused like a point beyond it.
TEST_F(TowerFileRefusal, ASizeLargerThanAnyTowerIsRefused)
{
    std::string bytes = ExampleBytes("tower.vek");
    SetDouble(bytes, kAngleThickness, 1e300);
    ExpectRefused(Write("huge-thickness.vek", bytes), { "0X23角钢", "肢厚超出铁塔范围" });
    bytes = ExampleBytes("tower.vek");
    SetDouble(bytes, kAngleThickness, -2e8);
    ExpectRefused(Write("negative-thickness.vek", bytes), { "0X23角钢", "肢厚超出铁塔范围" });
}

// A node a thousand million kilometres away belongs to no tower.
TEST_F(TowerFileRefusal, ACoordinateBeyondAnyTowerIsRefused)
{
    const std::string example = ExampleBytes("tower.vek");
    const CNode& node = *tower.Node.begin();
    const size_t at = FindPoint(example, node.pos.x, node.pos.y, node.pos.z);
    ASSERT_NE(at, std::string::npos);
    std::string bytes = example;
    SetDouble(bytes, at, 1e300);
    ExpectRefused(Write("far-node.vek", bytes), { FormatText("0X%X节点", node.handle).Str(), "超出铁塔范围" });
}

// One damaged byte of the version text made the file read as an empty tower of an old layout, and
// Save then wrote that over the file.
TEST_F(TowerFileRefusal, AVersionWhoseLayoutCannotHoldTheBytesIsRefused)
{
    const std::string example = ExampleBytes("tower.vek");
    ASSERT_EQ(example.substr(8, 8), "2.71.1.6");
    std::string older = example;
    older[8] = '0'; // "0.71.1.6"
    ExpectRefused(Write("version-0.vek", older), { "0.71.1.6" });
    std::string cut = example;
    std::memcpy(cut.data() + 8, "1.00.00.", 8);
    ExpectRefused(Write("version-cut.vek", cut), { "1.00.00." });
    // What stays open is saved where it came from, never over the refused file.
    const std::filesystem::path copy = vektest::Home() / "tower-copy.vek";
    std::filesystem::copy_file(Example("tower.vek"), copy);
    ASSERT_TRUE(doc.OpenDocumentFile(copy));
    ui.ClearEvents();
    const std::filesystem::path refused = Write("version-0-again.vek", older);
    EXPECT_FALSE(doc.OpenDocumentFile(refused));
    EXPECT_EQ(doc.GetPathName(), copy);
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(refused, kept));
    EXPECT_EQ(kept, older);
}

// A file of the example cut short, by one record or by many bytes, is refused the same way.
TEST_F(TowerFileRefusal, AFileCutShortIsRefusedWithItsName)
{
    const std::string example = ExampleBytes("tower.vek");
    for (size_t keep : { example.size() / 2, example.size() - 5 })
        ExpectRefused(Write("cut.vek", example.substr(0, keep)), {});
}

// A file that cannot be read says why.
TEST_F(TowerFileRefusal, AnUnreadableFileSaysWhy)
{
    ExpectRefused(vektest::Home(), { "文件夹" });
    const std::filesystem::path missing = vektest::Home() / "missing.vek";
    EXPECT_FALSE(doc.OpenDocumentFile(missing));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.LastMessage().Find("不存在"), -1) << ui.LastMessage().Str();
}

// An angle whose start node is gone opened without a word, one leg missing from the view; the
// open now names it as the data integrity check does.
TEST_F(TowerFileRefusal, APartPointingAtNothingIsNamedOnOpen)
{
    std::string bytes = ExampleBytes("tower.vek");
    uint32_t handle = 0;
    std::memcpy(&handle, bytes.data() + kAngleStartNode, sizeof handle);
    ASSERT_EQ(handle, 0x21u);
    handle = 0x7777;
    std::memcpy(bytes.data() + kAngleStartNode, &handle, sizeof handle);
    const std::filesystem::path path = Write("dangling-node.vek", bytes);
    EXPECT_TRUE(doc.OpenDocumentFile(path));
    ASSERT_EQ(ui.Messages().size(), 1u);
    const CString said = ui.LastMessage();
    EXPECT_NE(said.Find(path.string().c_str()), -1) << said.Str();
    EXPECT_NE(said.Find("0X23角钢始终端节点为空"), -1) << said.Str();
}

} // namespace
