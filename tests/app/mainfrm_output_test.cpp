// The File > Output table commands from their menu entries: the save dialog, the files written and,
// for the example tower with feet, tables whose totals are the model's parts and bolts.
#include "frame_test_support.h"
#include "view_clicks.h"

#include "model/parts/angle/jgpart.h"
#include "platform/codepage.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/textfile.h"

#include <QMenuBar>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace frametest;

namespace {

class OutputMenus : public StartupFixture {
protected:
    void StartOn(std::vector<std::string> files)
    {
        files.insert(files.begin(), "-nologo");
        ASSERT_TRUE(Start(files));
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        ui.ClearEvents();
    }
    // The menu entry, enabled, chosen; the save dialog answered with a file under the home.
    std::filesystem::path SaveFromMenu(uint32_t id, const char* name, const char* filter)
    {
        const std::filesystem::path path = vektest::Home() / name;
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [=](CFileDialogRecord& d) {
            EXPECT_FALSE(d.m_bOpenFileDialog);
            EXPECT_EQ(d.m_sFilter, filter);
            d.m_sFileName = path.string();
        });
        QAction* entry = FindAction(Frame()->menuBar()->actions(), id);
        EXPECT_NE(entry, nullptr) << id;
        if (!entry)
            return path;
        Frame()->UpdateCommandUI();
        EXPECT_TRUE(entry->isEnabled()) << id;
        entry->trigger();
        return path;
    }
    // The lines of a table file in code page 936, without their CR LF.
    static std::vector<std::string> TableLines(const std::filesystem::path& path)
    {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(Cp936ToUtf8(bytes.substr(start, end - start)));
        EXPECT_EQ(start, bytes.size()) << "every line ends in CR LF";
        return lines;
    }
    // Field i (from 0) of a comma-separated line, as a number.
    static double Field(const std::string& line, int i)
    {
        size_t start = 0;
        for (int k = 0; k < i; ++k)
            start = line.find(',', start) + 1;
        return std::atof(line.c_str() + start);
    }

    static std::filesystem::path ExamplePath()
    {
        return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" /
            "tower-with-feet.vek";
    }
    // The pieces the model holds: member angles, the angles of joints and the short angles of
    // nodes, and every plate of an outline, each by its count factor.
    int ModelPieces() const
    {
        std::set<CJgPart*> angles;
        for (CJgPart& jg : tower->Jg) {
            if (!jg.isVirtual && !(jg.classFlags & (JG_CLASS_HIDDEN | JG_CLASS_SPLIT | JG_CLASS_SEGMENT)) &&
                jg.startNode && jg.endNode)
                angles.insert(&jg);
        }
        for (CJoint& joint : tower->Joint) {
            for (const CJointPartKey& key : joint.jgList) {
                if (CJgPart* jg = tower->Jg.FromHandle(key.handle))
                    angles.insert(jg);
            }
        }
        for (CNode& node : tower->Node) {
            if (node.shortJgList) {
                for (uint32_t h : *node.shortJgList) {
                    if (CJgPart* jg = tower->Jg.FromHandle(h))
                        angles.insert(jg);
                }
            }
        }
        int pieces = 0;
        for (CJgPart* jg : angles)
            pieces += jg->statMatCoef;
        for (CPlankPart& plate : tower->Plank) {
            if (plate.vertexList.GetNodeNum() > 2)
                pieces += plate.statMatCoef;
        }
        return pieces;
    }

    CTower* tower = nullptr;
};

TEST_F(OutputMenus, EachTableFromItsMenuEntry)
{
    StartOn({});
    const std::filesystem::path clb = SaveFromMenu(33023, "m.clb", "文本材料表数据文件(*.clb)|*.clb||");
    EXPECT_EQ(TableLines(clb).size(), 1u); // the header of an empty tower
    const std::filesystem::path lsb = SaveFromMenu(33024, "m.lsb", "文本螺栓表数据文件(*.lsb)|*.lsb||");
    EXPECT_TRUE(TableLines(lsb).empty());
    const std::filesystem::path xml = SaveFromMenu(33028, "m.xml", "XML材料表数据文件(*.xml)|*.xml||");
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(xml, bytes));
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT>\r\n", 0), 0u);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(OutputMenus, CancelledSaveWritesNoFile)
{
    StartOn({});
    ui.AnswerDialog(CFileDialogRecord::kDialogName, IDCANCEL);
    QAction* entry = FindAction(Frame()->menuBar()->actions(), 33023);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    for (const auto& e : std::filesystem::directory_iterator(vektest::Home()))
        EXPECT_NE(e.path().extension(), ".clb") << e.path();
}

TEST_F(OutputMenus, ExampleTowerTotalsAreTheModelsParts)
{
    const std::filesystem::path example = ExamplePath();
    StartOn({ example.string() });
    ASSERT_GT(tower->Plank.GetNodeNum(), 0);

    // The bolts counted by a part; a bolt through several parts is one bolt.
    std::set<uint32_t> counted;
    auto countRefs = [&](CLsRefList* refs) {
        for (CLsRef& ref : *refs) {
            if (ref.rayNo != 0 && ref.pLs && !ref.pLs->nonStatHole)
                counted.insert(ref.pLs->handle);
        }
    };
    for (CJgPart& jg : tower->Jg)
        countRefs(jg.lsRefList);
    for (CPlankPart& plate : tower->Plank)
        countRefs(plate.lsRefList);
    ASSERT_EQ(tower->Module.GetNodeNum(), 1);

    std::vector<std::string> clb = TableLines(SaveFromMenu(33023, "t.clb", "文本材料表数据文件(*.clb)|*.clb||"));
    ASSERT_GE(clb.size(), 2u);
    double pieces = 0;
    for (size_t i = 1; i < clb.size(); ++i)
        pieces += Field(clb[i], 5);
    EXPECT_EQ(pieces, ModelPieces());

    std::vector<std::string> lsb = TableLines(SaveFromMenu(33024, "t.lsb", "文本螺栓表数据文件(*.lsb)|*.lsb||"));
    double bolts = 0;
    for (const std::string& line : lsb) {
        if (line.find("垫圈") == std::string::npos)
            bolts += Field(line, 5);
    }
    EXPECT_EQ(bolts, static_cast<double>(counted.size()));
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace
