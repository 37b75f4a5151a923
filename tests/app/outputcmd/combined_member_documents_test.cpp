// Combined members in the shop documents: the example tower with feet with a leg piece converted
// from the menu (输入 > 转换为组合角钢, as the dialog offers it), numbered and written out. Each
// angle of the member is a part of its own, as long as the member, in the text and XML tables, the
// NC data and the plug-in's part drawings and cards; the files are read back and held against the
// model and the unconverted legs.
#include "documents_frame.h"

#include "dialogs/props/group_jg_dlgs.h"
#include "model/parts/angle/groupjg.h"
#include "model/tower/part_size.h"

#include <algorithm>
#include <cstring>

#if defined(CADHOST_PROGRAM) && defined(MAPZUN_MODULE)

using namespace frametest;
using namespace docframe;

namespace {

class CombinedMemberDocuments : public DocumentsFrame {
protected:
    // The example opened, the front view shown.
    void Start()
    {
        StartOn({ ExamplePath().string() });
        ShowFront();
    }
    // The lowest leg piece of the front view, the one standing on its foot: oddments +170/-31 at
    // its ends (the largest start oddment of the legs).
    CJgPart* LowerLegPiece()
    {
        CJgPart* lowest = nullptr;
        for (CPart* const& part : tower->DispPartSet)
            if (CJgPart* jg = tower->Jg.FromHandle(part->handle); jg && jg->layer[1] == 'Z' && jg->classFlags == JG_CLASS_PLAIN)
                if (!lowest || jg->startOddment > lowest->startOddment)
                    lowest = jg;
        return lowest && std::fabs(lowest->startOddment) + std::fabs(lowest->endOddment) > 1 ? lowest : nullptr;
    }
    // The angle selected in the view, then 输入 > 转换为组合角钢 with the gap offered and the style
    // given (the one offered unless told); the combined angle under the angle's handle.
    CGroupJgPart* ConvertAsOffered(uint32_t h, int style = -1)
    {
        view->Entities()->SetEntitySelected(static_cast<int32_t>(h), 1);
        EXPECT_TRUE(Highlighted(h)) << std::hex << h;
        if (style < 0)
            ui.AnswerDialog(CGroupJgStyleDlg::kDialogName, IDOK);
        else
            ui.AnswerDialogAs<CGroupJgStyleDlg>(CGroupJgStyleDlg::kDialogName, IDOK,
                                                [style](CGroupJgStyleDlg& d) { d.m_iStyle = style; });
        ui.ClearEvents();
        FromMenu(32901);
        EXPECT_EQ(ui.LastMessage(), CString("已成功转换1根角钢为组合角钢!"));
        view->Entities()->ClearSelection();
        return tower->GroupJg.FromHandle(h);
    }
    static std::vector<CJgPart*> Sons(const CGroupJgPart& g)
    {
        std::vector<CJgPart*> sons;
        for (int slot = 1; slot <= 4; ++slot)
            if (CJgPart* son = g.SonJg(slot); son && !son->isVirtual)
                sons.push_back(son);
        return sons;
    }
};

// A leg piece of 2170 mm with oddments +170/-31 converted to a combined angle: its two angles were
// 2031 mm, the bare ridge between the nodes, with no oddments, in every table, and NC refused them
// for holes outside their length. Each angle now keeps the member's oddments: the tables list it
// as long as the unconverted lower pieces of the other legs, and its NC file is written at that
// length. So for each style the dialog offers: two angles diagonally or as a T, four crosswise.
class EachAngleOfAConvertedMember : public CombinedMemberDocuments, public ::testing::WithParamInterface<int> {};

TEST_P(EachAngleOfAConvertedMember, IsAsLongAsTheMember)
{
    Start();
    CJgPart* leg = LowerLegPiece();
    ASSERT_NE(leg, nullptr);
    const double start = leg->startOddment, end = leg->endOddment, length = leg->GetLength();
    CGroupJgPart* member = ConvertAsOffered(leg->handle, GetParam());
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->groupStyle, GetParam());
    const std::vector<CJgPart*> sons = Sons(*member);
    ASSERT_EQ(sons.size(), GetParam() == GROUP_JG_CROSS ? 4u : 2u);
    for (CJgPart* son : sons) {
        EXPECT_DOUBLE_EQ(son->startOddment, start) << std::hex << son->handle;
        EXPECT_DOUBLE_EQ(son->endOddment, end) << std::hex << son->handle;
        EXPECT_NEAR(son->GetLength(), length, 0.01) << std::hex << son->handle;
    }

    NumberAsOneSegment();
    std::vector<std::string> numbers;
    std::vector<uint32_t> ids;
    for (CJgPart* son : sons) {
        numbers.push_back(son->partNo);
        ids.push_back(son->handle);
    }
    // The unconverted lower pieces of the other legs: one number, as long as the member was.
    std::set<std::string> others;
    for (CJgPart& jg : tower->Jg)
        if (jg.classFlags == JG_CLASS_PLAIN && !jg.isVirtual && jg.startNode && jg.endNode && jg.wingWide == member->wingWide
            && std::fabs(jg.GetLength() - length) < 0.5 && std::fabs(jg.startOddment - start) < 0.5)
            others.insert(jg.partNo);
    ASSERT_FALSE(others.empty());

    std::map<std::string, double> clb;
    WrittenFromMenu(33023, vektest::Home() / "combined.clb");
    for (const std::vector<std::string>& row : CsvRows(TextOfFile(vektest::Home() / "combined.clb")))
        if (row.size() > 4)
            clb[row[1]] = std::atof(row[4].c_str());
    const std::map<std::string, TableRow> xml = XmlTableFromMenu(vektest::Home() / "combined.xml");
    const double otherLength = clb[*others.begin()];
    EXPECT_NEAR(otherLength, length, 0.5);
    for (const std::string& no : numbers) {
        SCOPED_TRACE(no);
        ASSERT_EQ(clb.count(no), 1u);
        EXPECT_EQ(clb[no], otherLength);
        ASSERT_EQ(xml.count(no), 1u);
        EXPECT_EQ(xml.at(no).length, otherLength);
    }

    // NC data of the member's angles: written at the member's length, no hole refused.
    const CString closing = AngleNc(ids, "combined");
    EXPECT_TRUE(Has(closing, "NC数据已生成!")) << closing.Str();
    EXPECT_FALSE(Has(closing, "在角钢长度")) << closing.Str();
    for (const std::string& no : numbers) {
        const std::vector<std::string> lines = Lines(TextOfFile(NcFolder("combined") / (no + ".nc")));
        EXPECT_NE(std::find(lines.begin(), lines.end(), FormatText("L%.0f", otherLength).Str()), lines.end()) << no;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, EachAngleOfAConvertedMember,
                         ::testing::Values(GROUP_JG_DIAGONAL, GROUP_JG_T, GROUP_JG_CROSS),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == GROUP_JG_DIAGONAL ? "Diagonal" : info.param == GROUP_JG_T ? "T" : "Cross";
                         });

// The angles of a combined member are parts to draw: the plug-in drew the single angles only, and
// asked for a number of the tables that an angle of the member held, said "没有找到指定编号的构件".
// With cards on, PartMapGroupJg draws a card for every angle number of the tables, with its length;
// PartMapOneByOne draws a member's angle by its number.
TEST_F(CombinedMemberDocuments, EveryAngleNumberOfTheTablesGetsACardAndAPartDrawing)
{
    Start();
    CJgPart* leg = LowerLegPiece();
    ASSERT_NE(leg, nullptr);
    CGroupJgPart* member = ConvertAsOffered(leg->handle);
    ASSERT_NE(member, nullptr);
    NumberAsOneSegment();
    const std::string sonNo = Sons(*member).front()->partNo;
    const std::filesystem::path model = vektest::Home() / "combined.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));
    const std::map<std::string, TableRow> table = XmlTableFromMenu(vektest::Home() / "combined.xml");
    ASSERT_EQ(table.count(sonNo), 1u);

    const std::string sys = (GetProgramFolder() / "Sys").string();
    const Drawing cards = DrawnByPlugin(model, "combined-cards", { "PartMapGroupJg" },
                                        { "EnvGeneralSet", "CreatePartCard=1", "JgCard=" + sys + "/JgCard.dwg", "OK" });
    int angles = 0;
    for (const auto& [no, row] : table) {
        if (row.size.empty() || row.size[0] != 'L')
            continue;
        ++angles;
        SCOPED_TRACE(no);
        const std::set<std::string> card = CardTexts(cards, no);
        ASSERT_FALSE(card.empty());
        EXPECT_EQ(card.count(FormatText("%.0f", row.length).Str()), 1u);
    }
    EXPECT_GT(angles, 5);

    const Drawing drawn = DrawnByPlugin(model, "combined-one", { "PartMapOneByOne", "PartNo=" + sonNo, "OK", "0,0" });
    EXPECT_EQ(pluginOutput.find("没有找到指定编号的构件"), std::string::npos) << pluginOutput;
    EXPECT_TRUE(std::any_of(drawn.texts.begin(), drawn.texts.end(), [&](const DrawnText& t) { return t.text.find(sonNo) != std::string::npos; }));
}

// PARTLIST.TXT with combined members selected, as clicking them selects them: it had one line per
// member, under the combined angle's own number (which numbering does not renew) and only once a
// number, so that the members' angles were missing; with the angles selected too, numbers came
// twice. Now it has one line per angle number whose part file is written, each once.
TEST_F(CombinedMemberDocuments, ThePartListHasOneLinePerAngleNumberWritten)
{
    Start();
    std::vector<uint32_t> members;
    for (CPart* const& part : tower->DispPartSet)
        if (CJgPart* jg = tower->Jg.FromHandle(part->handle); jg && jg->layer[1] == 'Z' && jg->classFlags == JG_CLASS_PLAIN)
            members.push_back(jg->handle);
    ASSERT_GE(members.size(), 2u);
    for (uint32_t h : members)
        ASSERT_NE(ConvertAsOffered(h), nullptr);
    NumberAsOneSegment();

    std::vector<uint32_t> withAngles = members;
    for (uint32_t h : members)
        for (CJgPart* son : Sons(*tower->GroupJg.FromHandle(h)))
            withAngles.push_back(son->handle);
    for (const auto& [title, ids] : { std::make_pair("members", members), std::make_pair("both", withAngles) }) {
        SCOPED_TRACE(title);
        const CString closing = AngleNc(ids, title);
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(NcFolder(title)))
            if (entry.path().extension() == ".nc")
                files.insert(entry.path().stem().string());
        std::set<std::string> expected;
        for (uint32_t h : members)
            for (CJgPart* son : Sons(*tower->GroupJg.FromHandle(h)))
                expected.insert(son->partNo);
        EXPECT_EQ(files, expected);
        std::vector<std::string> listed;
        for (const std::string& line : Lines(TextOfFile(NcFolder(title) / "PARTLIST.TXT")))
            if (!line.empty())
                listed.push_back(line.substr(0, line.find(',')));
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), files);
        EXPECT_EQ(listed.size(), files.size()) << "each number once";
        EXPECT_TRUE(Has(closing, FormatText("其中%d个角钢编号的NC数据", int(files.size())).Str())) << closing.Str();
    }
}

} // namespace

#endif
