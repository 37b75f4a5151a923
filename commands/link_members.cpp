// Member linking: the link step with its side-face counterpart, mirrors and roll-back, the quarter-turn
// searches, and the command that assigns configuration words.
#include "commands/link_members.h"

#include "commands/command_host.h"
#include "commands/command_table.h"
#include "commands/mirror_parts.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/tools/cfgno_dlg.h"
#include "model/base/client_mode.h"
#include "model/base/utilities.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/placement.h"
#include "model/tower/body_gen.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "model/document/vekdoc.h"
#include "model/tower/undo.h"
#include "model/tower/undo_design.h"
#include "model/tower/view_items.h"
#include "platform/codepage.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr double kSamePoint = 1e-9;
constexpr size_t kMaxPartNoBytes = kPartNoWidth - 1;

uint32_t& JgMir(CJgPart& jg, int type)
{
    return type == 1 ? jg.mirYHandle : type == 2 ? jg.mirXHandle : jg.mirZHandle;
}

// A new angle at the tail of the angle list: the list's cursor, the tower's modified flag, a
// handle from the counter or the server and, in client mode, the user's owner bit.
CJgPart* NewLinkJg(CTower& tower)
{
    CJgPart* jg = tower.Jg.Add(true);
    jg->modifiedFlag = &tower.m_bModified;
    jg->SetModified();
    if (IsClientMode())
        jg->SetPermission(GetCurUserPerm());
    return jg;
}

void StorePartNo(CJgPart& jg, const CString& number)
{
    StoreTextField(jg.partNo, sizeof jg.partNo, number.View(), kMaxPartNoBytes, kPartNoWidth);
}

// A node without a father angle takes the new member as its father, which then starts its
// position design at the node itself.
void TakeAsFather(CNode& node, CJgPart& jg, bool atStart)
{
    if (node.fatherJgHandle >= kFirstHandle)
        return;
    node.fatherJgHandle = jg.handle;
    if ((atStart ? jg.StartPosPara() : jg.EndPosPara()).basePosStyle != 0)
        (atStart ? jg.EditStartPosPara() : jg.EditEndPosPara()).basePosStyle = 0;
}

char ViewLayerChar(int viewType, CJgPart& jg)
{
    switch (viewType) {
    case 1:
        return 'Q';
    case 2:
        return 'H';
    case 3:
        return 'Z';
    case 4:
        return 'Y';
    case 5:
        return 'T';
    default:
        return CalRodPosChar(&jg);
    }
}

void SetFlatPush(CJgPart& jg, const CLinkJgDlg& dlg)
{
    if (dlg.m_bStartFlatPush)
        jg.EditStartPosPara().SetPosGroup(2);
    if (dlg.m_bEndFlatPush)
        jg.EditEndPosPara().SetPosGroup(2);
}

// A main member runs through its nodes on its ridge, as the legs of a new tower body do: an end on
// its own node takes the node, an end on another angle's node the node projected onto that
// angle's ridge. Linked with the gauge offsets of a web member, a leg lay a gauge off its nodes
// along both leg normals.
void PutNodesOnRidge(CJgPart& jg)
{
    for (CJgPosPara* para : { &jg.EditStartPosPara(), &jg.EditEndPosPara() }) {
        SetNodeOnRidge(*para);
        if (para->basePosStyle != 0)
            para->basePosStyle = 1;
    }
    jg.ClearCalFlags();
    jg.CalPosition();
}

void PlaceOnNodes(CJgPart& jg, const f3dPoint& viewDir, const CLinkJgDlg& dlg)
{
    if (!jg.startNode || !jg.endNode)
        throw CPtrException();
    jg.SetStartPos(jg.startNode->pos);
    jg.SetEndPos(jg.endNode->pos);
    CalJgWingNorm(&jg, viewDir, dlg.m_bStartToBer, dlg.m_bEndToBer);
    if (jg.layer[1] == 'Z')
        PutNodesOnRidge(jg);
    SetFlatPush(jg, dlg);
}

// The mirrors of a member made by MirrorParts take their numbers, layers, placement and leg
// normals; the view direction is mirrored with them.
void DesignMirrors(ICommandHost& host, CTower& tower, CJgPart& source, int symmetry, const f3dPoint& viewDir,
    const CLinkJgDlg& dlg)
{
    for (int t = 1; t <= 3; ++t) {
        if (symmetry != t && symmetry != 4)
            continue;
        CJgPart* r = tower.Jg.FromHandle(JgMir(source, t));
        if (!r)
            continue;
        StorePartNo(*r, t == 1 ? dlg.m_sMirYPartNo : t == 2 ? dlg.m_sMirXPartNo : dlg.m_sMirZPartNo);
        char layer[4] = {};
        MirPartLayer(&source, t, layer);
        r->SetLayer(layer);
        if (layer[0] == '\0')
            ShowMessage("程序出错");
        host.SetEntitySelected(r->handle, 1);
        if (t == 3) {
            r->placeStyle = source.placeStyle;
        } else {
            const bool cross = source.layer[1] == 'X' || (source.layer[1] == 'B' && source.layer[0] == 'S');
            r->placeStyle = MirQuadNo(source.placeStyle, cross ? 2 : 0);
        }
        const f3dPoint v(t == 2 ? viewDir.x : -viewDir.x, t == 1 ? viewDir.y : -viewDir.y, viewDir.z);
        PlaceOnNodes(*r, v, dlg);
    }
}

// Everything a failed step made leaves the tower and the display again, and the nodes it gave a
// father angle get their former one back.
void RollBack(CTower& tower, int32_t jgsBefore, const std::map<uint32_t, uint32_t>& fathers)
{
    std::vector<uint32_t> made;
    for (int32_t i = jgsBefore; i < tower.Jg.GetNodeNum(); ++i)
        if (CJgPart* jg = tower.Jg.GetByIndex(i))
            made.push_back(jg->handle);
    for (uint32_t h : made) {
        tower.DispPartSet.DeleteByHandle(h);
        tower.DelJgPart(h);
        vek::towerdel::RemoveJg(tower, h);
        vek::towerdel::DelViewEntity(h);
    }
    for (CNode* node = tower.Node.GetFirst(); node; node = tower.Node.GetNext()) {
        auto it = fathers.find(node->handle);
        if (it != fathers.end() && node->fatherJgHandle != it->second && !tower.Jg.FromHandle(node->fatherJgHandle))
            node->fatherJgHandle = it->second;
    }
}

// The member, its side counterpart and their mirrors; 0 when a mirror failed (what was made stays,
// placed on its nodes).
int BuildLink(ICommandHost& host, CTower& tower, CNode* start, CNode* end, int viewType, CUndoStep& undo)
{
    const CLinkJgDlg& dlg = LinkJgDlg();
    const int symmetry = dlg.m_iSymmetry;
    const int sideSymmetry = symmetry == 1 ? 2 : symmetry == 2 ? 1 : symmetry;

    CJgPart* m = NewLinkJg(tower);
    m->nominalSize = dlg.m_fNominalSize;
    m->useOwnGauge = dlg.m_bSpecZhunJu;
    if (m->useOwnGauge) {
        for (int i = 0; i < 4; ++i) {
            m->gaugeX[i] = dlg.m_gX[i];
            m->gaugeY[i] = dlg.m_gY[i];
        }
    }
    if (Cp936Length(dlg.m_sPartNo.View()) > kMaxPartNoBytes)
        throw CString("输入的构件编号太长,输入失败");
    StorePartNo(*m, dlg.m_sPartNo);
    undo.AddHandle(m->handle);
    TakeAsFather(*start, *m, true);
    TakeAsFather(*end, *m, false);
    m->material = dlg.m_iMaterial == 0 ? 'S' : 'H';
    m->startNode = start;
    m->endNode = end;

    CJgPart* s = nullptr;
    if (dlg.m_bMirSide) {
        s = NewLinkJg(tower);
        std::memcpy(s->partNo, m->partNo, sizeof s->partNo);
        undo.AddHandle(s->handle);
        s->material = m->material;
        s->startNode = FindRotMirNode(tower, start, viewType);
        s->endNode = FindRotMirNode(tower, end, viewType);
        if (!s->startNode || !s->endNode)
            throw CString("侧面不满足镜像条件,操作失败!");
        TakeAsFather(*s->startNode, *s, true);
        TakeAsFather(*s->endNode, *s, false);
    }

    static const char kPosition[3] = { 'T', 'S', 'L' };
    static const char kKind[4] = { 'Z', 'X', 'B', 'H' };
    char layer[4] = { kPosition[std::clamp(dlg.m_iPosition, 0, 2)], kKind[std::clamp(dlg.m_iJgType, 0, 3)], 0, 0 };
    layer[2] = layer[0] != 'T' && layer[1] == 'Z' ? CalRodPosChar(m) : ViewLayerChar(viewType, *m);
    m->SetLayer(layer);
    char sideLayer[4] = { layer[0], layer[1], SideLayerChar(layer[2]), 0 };
    if (s)
        s->SetLayer(sideLayer);

    host.SetEntitySelected(m->handle, 1);
    SelJgPlaceStyle(m, 0);
    double wide = 0, thick = 0;
    ParseJgGuiGe(dlg.m_sJgGuiGe, wide, thick);
    m->SetWidth(wide);
    m->SetThick(thick);
    m->RefreshGauges();
    AddViewRod(m);
    m->startLink.lsDiameter = std::atoi(dlg.m_sStartLsGuiGe);
    m->startLink.lsCount = dlg.m_nStartLsCount;
    m->startLink.lsRows = 1;
    m->endLink.lsDiameter = std::atoi(dlg.m_sEndLsGuiGe);
    m->endLink.lsCount = dlg.m_nEndLsCount;
    m->endLink.lsRows = 1;
    if (s) {
        s->placeStyle = m->placeStyle;
        s->CopyProperty(*m);
        s->SetLayer(sideLayer);
        AddViewRod(s);
    }

    // A member whose mirror cannot be made stays without it, but placed on its nodes with its leg
    // normals as any other: it was left with neither, and no later design could find its legs.
    bool mirrored = MirrorParts(tower, m, symmetry, undo) != 0;
    if (!mirrored) {
        ShowMessage("此工况不能这样的对称，对称失败");
    } else if (s && !MirrorParts(tower, s, sideSymmetry, undo)) {
        ShowMessage("此工况侧面不能这样的对称，对称失败");
        mirrored = false;
    }

    const f3dPoint viewDir = host.GetViewNormal();
    PlaceOnNodes(*m, viewDir, dlg);
    m->CalPosition();
    DesignMirrors(host, tower, *m, symmetry, viewDir, dlg);
    if (s) {
        const f3dPoint w = CalSideViewNorm(5 - viewType);
        PlaceOnNodes(*s, w, dlg);
        DesignMirrors(host, tower, *s, sideSymmetry, w, dlg);
    }
    return mirrored ? 1 : 0;
}

CNode* NodeOf(CTower& tower, CPart* part)
{
    return part && part->partType == PART_TYPE_NODE ? tower.Node.FromHandle(part->handle) : nullptr;
}

} // namespace

char SideLayerChar(char c)
{
    switch (c) {
    case 'Q':
        return 'Y';
    case 'Y':
        return 'Q';
    case 'H':
        return 'Z';
    case 'Z':
        return 'H';
    case '1':
        return '3';
    case '2':
        return '1';
    case '3':
        return '4';
    case '4':
        return '2';
    default:
        return c;
    }
}

f3dPoint CalSideViewNorm(int k)
{
    switch (k) {
    case 1:
        return f3dPoint(0, 1, 0);
    case 2:
        return f3dPoint(0, -1, 0);
    case 3:
        return f3dPoint(-1, 0, 0);
    case 4:
        return f3dPoint(1, 0, 0);
    default:
        return f3dPoint(0, 0, 0);
    }
}

CNode* FindRotMirNode(CTower& tower, CNode* node, int direction)
{
    if (!node)
        return nullptr;
    const f3dPoint& p = node->pos;
    const f3dPoint turned = direction >= 0 && direction <= 2 ? f3dPoint(p.y, -p.x, p.z) : f3dPoint(-p.y, p.x, p.z);
    CNode* found = nullptr;
    tower.Node.PushCursorToStack();
    for (CNode* n = tower.Node.GetFirst(); n; n = tower.Node.GetNext()) {
        if ((n->pos - turned).mod() <= kSamePoint) {
            found = n;
            break;
        }
    }
    tower.Node.PopStackToCursor();
    return found;
}

namespace {

template <class List>
auto FindRodBetween(List& list, CNode* a, CNode* b) -> decltype(list.GetFirst())
{
    decltype(list.GetFirst()) found = nullptr;
    list.PushCursorToStack();
    for (auto* rod = list.GetFirst(); rod; rod = list.GetNext()) {
        if ((rod->startNode == a && rod->endNode == b) || (rod->startNode == b && rod->endNode == a)) {
            found = rod;
            break;
        }
    }
    list.PopStackToCursor();
    return found;
}

} // namespace

CJgPart* FindRotMirJg(CTower& tower, CJgPart* rod, int direction)
{
    if (!rod)
        return nullptr;
    if ((rod->classFlags & JG_CLASS_SON) || rod->groupJgHandle >= kFirstHandle) {
        CGroupJgPart* group = tower.GroupJg.FromHandle(rod->groupJgHandle);
        if (!group)
            return nullptr;
        CJgPart* turned = FindRotMirJg(tower, group, direction);
        if (!turned)
            return nullptr;
        for (int slot = 0; slot < 4; ++slot)
            if (group->sonJgHandle[slot] == rod->handle)
                return tower.Jg.FromHandle(turned->sonJgHandle[slot]);
        return nullptr;
    }
    CNode* a = FindRotMirNode(tower, rod->startNode, direction);
    CNode* b = FindRotMirNode(tower, rod->endNode, direction);
    if (!a || !b)
        return nullptr;
    if (rod->classFlags & JG_CLASS_GROUP)
        return FindRodBetween(tower.GroupJg, a, b);
    return FindRodBetween(tower.Jg, a, b);
}

int LinkTowerMembers(ICommandHost& host, CTower& tower, CNode* start, CNode* end)
{
    if (!start || !end)
        return 0;
    const int viewType = host.GetViewType();
    if (viewType == 0) {
        // The new member's legs are turned to the plane of the view, which the perspective view,
        // turned at will, does not give.
        ShowMessage("不能在透视图上连斜材\n新塔材的肢朝向取自当前视图平面,透视图没有确定的视图平面。"
                    "\n请转到正面、背面、左面、右面视图或展开的任意面(视图菜单)后再连接塔材。");
        return 0;
    }
    CLinkJgDlg& dlg = LinkJgDlg();
    dlg.m_iViewType = viewType;
    dlg.m_iMaterial = 0;
    if (RunDialog(dlg) != IDOK)
        return 0;

    const int32_t jgsBefore = tower.Jg.GetNodeNum();
    std::map<uint32_t, uint32_t> fathers;
    for (CNode* node = tower.Node.GetFirst(); node; node = tower.Node.GetNext())
        fathers[node->handle] = node->fatherJgHandle;
    // The link is one undo step of everything it changed: the members it made, and the fathers
    // and positions it worked out again on the members and nodes already there. The handles of
    // what it made are kept apart for its own roll-back and the mirror copies' clean-up.
    CDesignUndoStep step(tower, CVekDoc::kFileVersion);
    CUndoBuffers made;
    CUndoStep undo(UNDO_NEW_JGS, made);
    bool pointerFailure = false;
    try {
        const int built = BuildLink(host, tower, start, end, viewType, undo);
        undo.Finish();
        step.Finish();
        host.SetDocModified();
        host.Invalidate();
        return built;
    } catch (const CPtrException&) {
        ShowCurrentException();
        pointerFailure = true;
    } catch (...) {
        ShowCurrentException();
    }
    undo.Abandon();
    RollBack(tower, jgsBefore, fathers);
    // What the roll-back did not put back (a position worked out again) goes back from the image
    // taken before the link: the model and the undo history are as they were.
    step.Finish();
    if (step.Recorded())
        UndoLastStep();
    host.UpdateAllViews();
    if (!pointerFailure)
        ShowMessage("操作失败,程序回滚!");
    host.SetDocModified();
    host.Invalidate();
    return 1;
}

void OnSetCfgNo(ICommandHost& host, CTower& tower)
{
    std::vector<CPart*> parts;
    uint32_t mask = 0;
    for (uint32_t id : host.GetSelectedIds()) {
        if (CPart* part = tower.FromHandle(id)) {
            parts.push_back(part);
            mask |= part->cfgWord;
        }
    }
    if (!EditNumberMask(mask, 0))
        return;
    const bool group = ShowMessageCaptioned("首构件组配材号是否与节点配材号一致处理(Y/N)?", "提示", MB_YESNO) == IDYES;
    for (CPart* part : parts) {
        part->cfgWord = mask;
        if (part->partType == PART_TYPE_NODE && group)
            static_cast<CNode*>(part)->linkRec.cfgWord = mask;
    }
    // The words are saved with the model: without the mark a close would drop them unasked.
    if (!parts.empty())
        host.SetDocModified();
}

void RegisterLinkingCommands()
{
    ModelCommand link;
    link.menuId = 32775;
    link.pickCode = kPickLinkJg;
    link.pickMode = 6;
    link.picks = 2;
    link.kinds = { PART_TYPE_NODE, PART_TYPE_NODE };
    link.kindMessage = "选中了不适宜的塔构件,请重新选择";
    // Without a word the view waited for two nodes nobody asked for.
    link.arming.prompt = "请依次选择塔材的起始节点和终止节点(Esc结束)";
    link.step = [](ICommandHost& host, CTower& tower, const std::vector<CPart*>& picks) {
        if (picks.size() < 2)
            return 0;
        return LinkTowerMembers(host, tower, NodeOf(tower, picks[0]), NodeOf(tower, picks[1]));
    };
    RegisterModelCommand(link);

    ModelCommand cfg;
    cfg.menuId = 32978;
    cfg.run = [](ICommandHost& host, CTower& tower) { OnSetCfgNo(host, tower); };
    RegisterModelCommand(cfg);
}
