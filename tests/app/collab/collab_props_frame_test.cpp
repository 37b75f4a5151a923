// Vek in client mode against the real vekcollabd: the property dialogs of a part the logged-in user
// does not hold show it read only and change nothing of it, since a save would store none of it;
// the user's own parts stay editable.
#include "app/mainfrm.h"
#include "collab/exchange.h"
#include "collab_frame_fixture.h"
#include "collab_tower.h"
#include "dialogs/props/jg_prop_sheet.h"
#include "dialogs/props/node_prop_sheet.h"
#include "dialogs/props/part_props.h"
#include "dialogs/search/search_dialogs.h"
#include "model/tower/scratch_tower.h"
#include "model/tower/tower.h"

#include <cstring>
#include <functional>
#include <string>

using namespace frametest;

namespace {

constexpr const char* kNotYours = "没有相应构件的修改权限！";

// Edit > 搜索构件 names the part; its properties open.
void SearchWithProperties(CScriptedUI& ui, uint32_t handle)
{
    ui.AnswerDialogAs<CSearchPartDlgRecord>(CSearchPartDlgRecord::kDialogName, IDOK, [handle](CSearchPartDlgRecord& d) {
        d.handleText = FormatText("0X%X", handle);
        d.showProperties = 1;
    });
}

// Bob uploads his tower and alice loads the task: everything of his is in her model.
class CollabPropsFrame : public CollabFrame {
protected:
    void StartWithBobsTower()
    {
        StartAsAlice();
        ASSERT_EQ(bob.Login(true, "", "bob", CVekApp::GetProductVersion()), LoginResult::Ok);
        BobUploads(bob, &lone, &parts);
        ASSERT_TRUE(Frame()->OnCommand(32992));
        ASSERT_NE(CTower::GetCurTower()->Node.FromHandle(lone), nullptr);
        ASSERT_FALSE(Doc()->IsModified());
    }
    CCollabClient bob{server.Transport()};
    uint32_t lone = 0;
    collabtest::TowerParts parts{};
};

// Alice opens bob's node through 搜索构件, sets 编号 12 and a position and answers OK: the sheet
// came read only, she is told she may not change it, and the node and the document are as they
// were. Before, the sheet took the edit without a word and the save then dropped it silently.
TEST_F(CollabPropsFrame, TheNodeSheetOfAnotherUsersNodeIsReadOnly)
{
    StartWithBobsTower();
    CNode* node = CTower::GetCurTower()->Node.FromHandle(lone);
    const int32_t number = node->nodeNo;
    const f3dPoint pos = node->pos;
    bool readOnly = false;
    SearchWithProperties(ui, lone);
    ui.AnswerDialogAs<CNodePropSheet>(CNodePropSheet::kDialogName, IDOK, [&](CNodePropSheet& d) {
        readOnly = d.m_bViewOnly;
        d.m_nNodeNo = 12;
        d.m_fPosX = 777;
    });
    ui.ClearEvents();
    ASSERT_TRUE(Frame()->OnCommand(32868));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(ui.LastMessage(), CString(kNotYours));
    EXPECT_EQ(node->nodeNo, number);
    EXPECT_EQ(node->pos, pos);
    EXPECT_FALSE(Doc()->IsModified());

    // A node of her own: the sheet is editable and the number is taken.
    CNode* mine = CTower::GetCurTower()->Node.Add(true);
    SearchWithProperties(ui, mine->handle);
    ui.AnswerDialogAs<CNodePropSheet>(CNodePropSheet::kDialogName, IDOK, [&](CNodePropSheet& d) {
        readOnly = d.m_bViewOnly;
        d.m_nNodeNo = 12;
    });
    ui.ClearEvents();
    ASSERT_TRUE(Frame()->OnCommand(32868));
    EXPECT_FALSE(readOnly);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage();
    EXPECT_EQ(mine->nodeNo, 12);
    EXPECT_TRUE(Doc()->IsModified());
}

// The other property dialogs of bob's parts the same way: each comes read only, and an OK changes
// nothing of the part.
TEST_F(CollabPropsFrame, ThePropertiesOfAnotherUsersAngleBoltAndPlateAreReadOnly)
{
    StartWithBobsTower();
    CTower* model = CTower::GetCurTower();
    struct Case {
        const char* what;
        uint32_t handle;
        const char* dialog;
        std::function<void(CDialogRecord&)> edit;
        std::function<std::string()> value; // the field the edit aims at, as the part holds it
    };
    const Case cases[] = {
        {"angle", parts.angle, CJgPropSheet::kDialogName,
         [](CDialogRecord& r) { static_cast<CJgPropSheet&>(r).m_sPartNo = "12"; },
         [&] { return std::string(model->Jg.FromHandle(parts.angle)->partNo); }},
        {"bolt", parts.bolt, CLsPropDlg::kDialogName,
         [](CDialogRecord& r) { static_cast<CLsPropDlg&>(r).m_fThroughThick = 99; },
         [&] { return std::to_string(model->Ls.FromHandle(parts.bolt)->throughThick); }},
        {"plate", parts.plate, CLinkPropDlg::kDialogName,
         [](CDialogRecord& r) { static_cast<CLinkPropDlg&>(r).m_sPartNo = "12"; },
         [&] { return std::string(model->Plank.FromHandle(parts.plate)->partNo); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string before = k.value();
        bool readOnly = false;
        SearchWithProperties(ui, k.handle);
        ui.AnswerDialog(k.dialog, IDOK, [&](CDialogRecord& r) {
            readOnly = r.m_bViewOnly;
            k.edit(r);
        });
        ui.ClearEvents();
        ASSERT_TRUE(Frame()->OnCommand(32868));
        EXPECT_TRUE(readOnly);
        EXPECT_EQ(ui.LastMessage(), CString(kNotYours));
        EXPECT_EQ(k.value(), before);
        EXPECT_FALSE(Doc()->IsModified());
    }
}

// An angle of which she holds the body and the start but not the end: the sheet writes all three,
// so it is read only too.
TEST_F(CollabPropsFrame, AnAngleHeldInPartIsReadOnly)
{
    StartWithBobsTower();
    CJgPart* jg = CTower::GetCurTower()->Jg.FromHandle(parts.angle);
    jg->permission = jg->startPermission = UserBit(0);
    bool readOnly = false;
    SearchWithProperties(ui, parts.angle);
    ui.AnswerDialogAs<CJgPropSheet>(CJgPropSheet::kDialogName, IDCANCEL,
                                    [&](CJgPropSheet& d) { readOnly = d.m_bViewOnly; });
    ASSERT_TRUE(Frame()->OnCommand(32868));
    EXPECT_TRUE(readOnly);
    jg->endPermission = UserBit(0);
    SearchWithProperties(ui, parts.angle);
    ui.AnswerDialogAs<CJgPropSheet>(CJgPropSheet::kDialogName, IDCANCEL,
                                    [&](CJgPropSheet& d) { readOnly = d.m_bViewOnly; });
    ASSERT_TRUE(Frame()->OnCommand(32868));
    EXPECT_FALSE(readOnly);
}

// A change that reaches another user's node by a way that asks for no permission (here written
// straight into the model) is not stored by a save: File > 保存数据 names it, where before it cleared
// the mark as if everything had been stored.
TEST_F(CollabPropsFrame, ASaveNamesTheChangesOfOtherUsersPartsItDidNotStore)
{
    StartWithBobsTower();
    CTower* model = CTower::GetCurTower();
    CNode* node = model->Node.FromHandle(lone);
    const double z = node->pos.z;
    node->pos.z = z + 10;
    Doc()->SetModifiedFlag(true);
    ui.ClearEvents();
    ASSERT_TRUE(Frame()->OnCommand(57603));
    ASSERT_EQ(ui.Messages().size(), 1u);
    const CString said = ui.LastMessage();
    EXPECT_NE(said.Find(FormatText("以下构件的修改未存入服务器：节点0X%X", lone).GetString()), -1) << said;
    EXPECT_NE(said.Find("更新数据"), -1) << said;
    // The store holds bob's node as he saved it.
    double stored = -1;
    {
        // A tower of its own, current all its life: its objects must not reach the model when
        // they go (a plain tower dropped with the model current took counts off the model's
        // bolts, and the model's parts differed from the server's for no edit of alice).
        CScratchTower fresh;
        int32_t task = 0;
        std::string error;
        EXPECT_TRUE(LoadTask(bob, fresh.Tower(), &task, &error)) << error;
        if (CNode* n = fresh.Tower().Node.FromHandle(lone))
            stored = n->pos.z;
    }
    EXPECT_DOUBLE_EQ(stored, z);

    // A later save names only what is new: before, every save listed the old changes again.
    ui.ClearEvents();
    Doc()->SetModifiedFlag(true);
    ASSERT_TRUE(Frame()->OnCommand(57603));
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage();
    CNode* another = nullptr;
    for (CNode& n : model->Node)
        if (n.handle != lone && !GetCollabClient()->HasPermission(n.permission))
            another = &n;
    ASSERT_NE(another, nullptr);
    another->pos.z += 10;
    Doc()->SetModifiedFlag(true);
    ASSERT_TRUE(Frame()->OnCommand(57603));
    ASSERT_EQ(ui.Messages().size(), 1u);
    const CString again = ui.LastMessage();
    EXPECT_NE(again.Find(FormatText("以下构件的修改未存入服务器：节点0X%X。", another->handle).GetString()), -1) << again;
    EXPECT_EQ(again.Find(FormatText("节点0X%X", lone).GetString()), -1) << again;
    EXPECT_NE(again.Find("此前已列出的1个构件的修改也仍未存入服务器"), -1) << again;
}

} // namespace
