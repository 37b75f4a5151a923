// The NC menu from its entries: the settings dialog, and the example tower with its feet, numbered,
// giving one angle NC file per angle and one drilling file per plate.
#include "view_clicks.h"

#include "dialogs/nodecmd/value_dlgs.h"
#include "dialogs/output/set_nc_drv_dlg.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/plate/plankpart.h"
#include "output/nc/nc_commands.h"
#include "platform/files.h"
#include "platform/settings.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>

using namespace frametest;

namespace {

namespace fs = std::filesystem;

fs::path SourceRoot()
{
    return fs::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path();
}

class NcMenu : public ViewClicksFrame {
protected:
    // The program folder holds the support folder an installation ships.
    void SetUp() override
    {
        fs::create_directories(programDir / "Sys");
        fs::copy_file(SourceRoot() / "app" / "Sys" / "angle.drv", programDir / "Sys" / "angle.drv");
        StartOn({ (SourceRoot() / "examples" / "tower-with-feet.vek").string() });
    }
    // Every angle, bent angle, combined angle and plate gets a number of its own.
    void NumberParts()
    {
        int n = 0;
        char text[16];
        for (CJgPart& jg : tower->Jg) {
            std::snprintf(text, sizeof text, "J%d", ++n);
            std::strcpy(jg.partNo, text);
        }
        for (CHuoQuJgPart& bent : tower->HuoQuJg) {
            std::snprintf(text, sizeof text, "H%d", ++n);
            bent.SetPartNo(text);
        }
        for (CGroupJgPart& group : tower->GroupJg) {
            std::snprintf(text, sizeof text, "G%d", ++n);
            std::strcpy(group.partNo, text);
        }
        for (CPlankPart& plate : tower->Plank) {
            std::snprintf(text, sizeof text, "P%d", ++n);
            std::strcpy(plate.partNo, text);
        }
    }
    void SelectAll()
    {
        view->SetViewUcs(nullptr, nullptr, nullptr);
        ASSERT_TRUE(Frame()->OnCommand(57642));
    }
    // The names of the files in the model's NC folder.
    std::set<std::string> Files(const char* extension) const
    {
        std::set<std::string> names;
        const fs::path folder = ToPath(GetProfileString("Settings", "WorkDirectory")) / "tower-with-feet";
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == extension)
                names.insert(entry.path().stem().string());
        return names;
    }
};

TEST_F(NcMenu, TheSampleDriverIsSetAtFirstStart)
{
    EXPECT_EQ(GetProfileString("Settings", "JgNcDrvFile"), Folder() + "Sys/angle.drv");
    EXPECT_FALSE(GetProfileString("Settings", "WorkDirectory").IsEmpty());
    for (uint32_t id : { 32845u, 32846u, 32875u })
        EXPECT_TRUE(Frame()->QueryCommandUI(id).enabled) << id;
}

TEST_F(NcMenu, TheSettingsDialogStoresTheDriverAndTheFolder)
{
    const CString drv = FromPath(vektest::Home() / "other.drv");
    const CString out = FromPath(vektest::Home() / "out");
    ui.AnswerDialogAs<CSetNcDrvDlg>(CSetNcDrvDlg::kDialogName, IDOK, [&](CSetNcDrvDlg& d) {
        EXPECT_EQ(d.m_sJgNcDrvFile, Folder() + "Sys/angle.drv");
        EXPECT_EQ(d.m_sPartNoPrefix, "");
        d.m_sJgNcDrvFile = drv;
        d.m_sWorkDirectory = out;
        d.m_sPartNoPrefix = "Q";
    });
    FromMenu(32845);
    EXPECT_EQ(GetProfileString("Settings", "JgNcDrvFile"), drv);
    EXPECT_EQ(GetProfileString("Settings", "WorkDirectory"), out);
    // The prefix lives in memory only: the dialog offers it again.
    ui.AnswerDialogAs<CSetNcDrvDlg>(CSetNcDrvDlg::kDialogName, IDCANCEL, [&](CSetNcDrvDlg& d) {
        EXPECT_EQ(d.m_sPartNoPrefix, "Q");
        EXPECT_EQ(d.m_sWorkDirectory, out);
        d.m_sWorkDirectory = "ignored";
    });
    FromMenu(32845);
    EXPECT_EQ(GetProfileString("Settings", "WorkDirectory"), out) << "cancel changes nothing";
}

TEST_F(NcMenu, TheNumberedExampleGivesOneFilePerAngleAndPlate)
{
    NumberParts();
    SelectAll();
    ui.AnswerDialogAs<CInputDlg>(CInputDlg::kDialogName, IDOK, [](CInputDlg& d) { d.m_nValue = 0; });
    FromMenu(32846);
    // Every angle that stands as a part of its own: not a segment of a bent angle (the bent angle
    // stands for it), not hidden, split or virtual.
    std::set<std::string> angles;
    for (CJgPart& jg : tower->Jg)
        if (!(jg.classFlags & (JG_CLASS_SEGMENT | JG_CLASS_HIDDEN)) && jg.classFlags != JG_CLASS_SPLIT && !jg.isVirtual)
            angles.insert(jg.partNo);
    for (CHuoQuJgPart& bent : tower->HuoQuJg)
        angles.insert(bent.partNo);
    ASSERT_FALSE(angles.empty());
    EXPECT_EQ(Files(".nc"), angles);
    // A file for each angle and the sample driver's part list.
    EXPECT_EQ(ui.LastMessage(),
        FormatText("NC数据已生成!\n共生成%d个文件\n其中%d个角钢编号的NC数据,保存在", static_cast<int>(angles.size()) + 1,
            static_cast<int>(angles.size()))
            + FromPath(ToPath(GetProfileString("Settings", "WorkDirectory")) / "tower-with-feet" / ""));

    // Every plate, the pad plate under the front left horizontal's bolts among them: no node holds
    // it, its node plate brings it (it got no file).
    std::set<std::string> plates;
    int pads = 0;
    for (CPlankPart& plate : tower->Plank)
        if (plate.vertexList.GetNodeNum() >= 3) {
            plates.insert(plate.partNo);
            pads += plate.plankStyle == PLANK_STYLE_PAD;
        }
    ASSERT_FALSE(plates.empty());
    EXPECT_EQ(pads, 1);
    // The plates from the view's context menu this time.
    auto contextEntry = [&](int id) {
        for (const CVekView::ContextMenuItem& item : view->BuildContextMenu())
            if (item.id == id)
                return item.enabled;
        return false;
    };
    EXPECT_TRUE(contextEntry(32846));
    ASSERT_TRUE(contextEntry(32875));
    emit view->contextCommand(32875);
    EXPECT_EQ(ui.LastMessage(), FormatText("板NC数据已生成!\n共生成%d个文件", static_cast<int>(plates.size())));
    EXPECT_EQ(Files(".pbj"), plates);
}

// The example as numbered (its four legs alike share their numbers): what 全选 selects in a view
// gets NC data, each number one file and one line of the part list, and the message counts the
// numbers, says where they are and names the numbers of the model the selection did not bring.
// In the right-side view the part list named shared numbers twice and the numbers not shown there
// went without a word.
TEST_F(NcMenu, TheSelectionOfEveryViewGetsItsNumbersOnce)
{
    const fs::path folder = ToPath(GetProfileString("Settings", "WorkDirectory")) / "tower-with-feet";
    std::set<std::string> model;
    for (CJgPart& jg : tower->Jg)
        if (!(jg.classFlags & (JG_CLASS_SEGMENT | JG_CLASS_HIDDEN)) && jg.classFlags != JG_CLASS_SPLIT && !jg.isVirtual)
            model.insert(jg.partNo);
    for (CHuoQuJgPart& bent : tower->HuoQuJg)
        model.insert(bent.partNo);
    ASSERT_FALSE(model.count(""));
    for (uint32_t viewId : { 32785u, 32954u }) { // 右侧面, then 透视图
        SCOPED_TRACE(viewId);
        fs::remove_all(folder);
        FromMenu(viewId);
        FromMenu(57642); // 全选
        int32_t* ids = nullptr;
        const int32_t n = view->Pick()->GetSelectedIds(&ids);
        ASSERT_GT(n, 0);
        // The angles selected and those their selected nodes bring (joint angles among them).
        std::set<std::string> selected;
        for (CRodPart* part : CollectNcJgParts(*tower, std::vector<uint32_t>(ids, ids + n), 0))
            selected.insert(part->partNo);
        ASSERT_FALSE(selected.empty());
        ui.AnswerDialogAs<CInputDlg>(CInputDlg::kDialogName, IDOK, [](CInputDlg& d) { d.m_nValue = 0; });
        FromMenu(32846);
        EXPECT_EQ(Files(".nc"), selected);
        std::string list;
        ASSERT_TRUE(ReadWholeFile(folder / "PARTLIST.TXT", list));
        std::vector<std::string> listed;
        for (size_t at = 0; at < list.size();) {
            const size_t end = std::min(list.find("\r\n", at), list.size());
            listed.push_back(list.substr(at, list.find(',', at) - at));
            at = end + 2;
        }
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), selected);
        EXPECT_EQ(listed.size(), selected.size()) << list;
        const std::string message = ui.LastMessage().Str();
        EXPECT_NE(message.find(FormatText("其中%d个角钢编号的NC数据,保存在", static_cast<int>(selected.size())).Str()
                      + FromPath(folder / "").Str()),
            std::string::npos)
            << message;
        std::set<std::string> left;
        std::set_difference(model.begin(), model.end(), selected.begin(), selected.end(), std::inserter(left, left.end()));
        if (left.empty()) {
            EXPECT_EQ(message.find("未选中"), std::string::npos) << message;
        } else {
            EXPECT_NE(message.find(FormatText("模型中另有%d个角钢编号未选中,未生成:", static_cast<int>(left.size())).Str()
                          + *left.begin()),
                std::string::npos)
                << message;
        }
        if (viewId == 32954u) {
            EXPECT_EQ(selected, model);
        }
    }
}

// With nothing selected both commands say so and write nothing (the angle command wrote an empty
// part list and said "NC数据已生成!"); a driver that cannot be read is named, where the command
// ended without a word.
TEST_F(NcMenu, NothingSelectedOrNoDriverIsSaidAndNothingWritten)
{
    NumberParts();
    const fs::path folder = ToPath(GetProfileString("Settings", "WorkDirectory")) / "tower-with-feet";
    FromMenu(32846);
    EXPECT_EQ(ui.LastMessage(), "没有选中构件,请先在视图中选择要生成NC数据的角钢或节点");
    FromMenu(32875);
    EXPECT_EQ(ui.LastMessage(), "没有选中构件,请先在视图中选择要生成NC数据的节点");
    EXPECT_FALSE(fs::exists(folder / "PARTLIST.TXT"));

    const CString missing = FromPath(vektest::Home() / "gone.drv");
    ui.AnswerDialogAs<CSetNcDrvDlg>(CSetNcDrvDlg::kDialogName, IDOK,
                                    [&](CSetNcDrvDlg& d) { d.m_sJgNcDrvFile = missing; });
    FromMenu(32845);
    SelectAll();
    FromMenu(32846);
    EXPECT_EQ(ui.LastMessage(), "读不到角钢NC驱动文件" + missing + ",请在\"NC加工/设置NC驱动\"中指定");
    EXPECT_TRUE(Files(".nc").empty());
    ui.Verify();
}

} // namespace
