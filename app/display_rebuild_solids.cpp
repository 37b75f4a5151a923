// The solid-draw callbacks: the bodies of the visible angles, bent angles, plates, bolts, joints, foot
// plates and short angles of the current view, handed to the display server one at a time.
#include "app/display_rebuild.h"

#include "app/solid_pick.h"
#include "app/vekview.h"
#include "app/vekview_host.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"
#include "solids/jg_solid_maker.h"
#include "solids/ls_solid.h"
#include "solids/solids_ahead.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// One run of the callback: the server's entity interface, the tower, and the part being drawn for
// the error message.
struct SolidDrawRun {
    IDrawEntities* entities;
    CTower* tower;
    const std::vector<uint32_t>* selectedPlates = nullptr; // drawn highlighted
    CPart* current = nullptr;
    // The bodies the walk would make, gathered once each in the order it would make them.
    struct ToMake {
        std::vector<CLsPart*> bolts;
        std::vector<CJgPart*> angles;
        std::vector<CPlankPart*> plates; // only where the program's own plate maker makes them
        std::unordered_set<const void*> gathered;
        bool Gather(const void* part) { return gathered.insert(part).second; }
    };
    // The bodies drawn, or of a gathering walk the bodies the walk that draws will draw.
    int64_t drawn = 0;
    // Set: the walk makes and draws nothing, it only gathers here the parts it would make a body for.
    ToMake* toMake = nullptr;

    // The parts whose bodies the display left out (a point of theirs NaN or beyond any drawing).
    std::vector<const CPart*> leftOut;

    void DrawBody(fBody* body, const CPart* owner)
    {
        // The gathering walk counts the bodies the walk that draws will draw, made or still to make.
        if (toMake)
            ++drawn;
        else if (body) {
            ++drawn;
            if (entities->DrawBody(body) == E_INVALIDARG)
                leftOut.push_back(owner ? owner : current);
        }
    }
    // The view sets' parts and nodes that the display shows, in their order; `step` is called for
    // each item of the sets.
    void DrawViewSets(const std::function<void()>& step);
    void DrawLsRef(CLsRef& ref);
    void DrawPartLs(CPart& part);
    void DrawPlank(CPlankPart& plank, int depth = 0);
    void DrawFootPlanks(CFootPlank& foot);
    void DrawPlainJg(CJgPart& jg);
    void DrawJg(CRodPart& rod);
    void DrawNodeParts(CNode& node);
    void DrawViewPart(CPart& part);
};

// Attached plates nest; a plate that names itself through a cycle stops here.
constexpr int kMaxPlankDepth = 64;

// The sub-angles of a combined angle: four for the cross kind, else the first two.
int SonCount(const CGroupJgPart& group)
{
    return group.groupStyle == GROUP_JG_CROSS ? 4 : 2;
}

void SolidDrawRun::DrawLsRef(CLsRef& ref)
{
    CLsPart* ls = ref.GetLsPtr();
    if (!ls)
        return;
    if (toMake) {
        if ((!ls->Solid().shape || ls->solidDirty) && toMake->Gather(ls))
            toMake->bolts.push_back(ls);
        ++drawn;
        return;
    }
    if (ls->gasket.gasketType == 1 && ls->gasket.padHandle >= kFirstHandle && sys.dispSolidPlank) {
        if (CPlankPart* pad = tower->Plank.FromHandle(ls->gasket.padHandle)) {
            if (g_pfnCreatePlankSolid)
                g_pfnCreatePlankSolid(pad);
            DrawBody(pad->body, pad);
        }
    }
    if (!ls->Solid().shape || ls->solidDirty)
        PlaceLsSolid(ls);
    // The bolts of a kind share one shape, each placed where it stands: no bolt keeps a body of its own
    // for the display.
    ++drawn;
    entities->DrawPlacedBody(&ls->Solid());
}

void SolidDrawRun::DrawPartLs(CPart& part)
{
    if (!sys.dispSolidLs)
        return;
    auto drawList = [this](CLsRefList* list) {
        if (!list)
            return;
        for (CLsRef& ref : *list)
            DrawLsRef(ref);
    };
    switch (part.partType) {
    case PART_TYPE_PLATE:
        drawList(static_cast<CPlankPart&>(part).lsRefList);
        break;
    case PART_TYPE_ROD: {
        CRodPart& rod = static_cast<CRodPart&>(part);
        if (rod.classFlags & JG_CLASS_GROUP) {
            CGroupJgPart& group = static_cast<CGroupJgPart&>(rod);
            for (int slot = 1; slot <= 4; ++slot)
                if (CJgPart* son = group.SonJg(slot))
                    drawList(son->lsRefList);
        } else if (rod.classFlags & JG_CLASS_BENT) {
            for (CJgPart* seg : static_cast<CHuoQuJgPart&>(rod).segList)
                if (seg)
                    drawList(seg->lsRefList);
        } else {
            drawList(static_cast<CJgPart&>(rod).lsRefList);
        }
        break;
    }
    case PART_TYPE_FOOT:
        // The bolts of each of the foot's plates.
        for (uint32_t h : static_cast<CFootPlank&>(part).plankList)
            if (h >= kFirstHandle)
                if (CPlankPart* plank = tower->Plank.FromHandle(h))
                    drawList(plank->lsRefList);
        break;
    default:
        // Joints have no bolts of their own.
        break;
    }
}

void SolidDrawRun::DrawPlank(CPlankPart& plank, int depth)
{
    if (depth > kMaxPlankDepth || !PassesPermissionTest(plank))
        return;
    DrawPartLs(plank);
    if (plank.vertexList.GetNodeNum() < 2)
        return;
    if (toMake) {
        if (PlankSolidsMadeAhead() && (!plank.body || plank.isModified) && toMake->Gather(&plank))
            toMake->plates.push_back(&plank);
        if (g_pfnCreatePlankSolid)
            DrawBody(plank.body, &plank);
    } else if (g_pfnCreatePlankSolid) {
        g_pfnCreatePlankSolid(&plank);
        const bool selected = selectedPlates
            && std::find(selectedPlates->begin(), selectedPlates->end(), plank.handle) != selectedPlates->end();
        PaintSolidPlate(plank, selected);
        DrawBody(plank.body, &plank);
        SolidPlatesShown().push_back(plank.handle);
    }
    if (plank.attachPlankList)
        for (uint32_t h : *plank.attachPlankList)
            if (CPlankPart* attached = tower->Plank.FromHandle(h))
                DrawPlank(*attached, depth + 1);
}

void SolidDrawRun::DrawFootPlanks(CFootPlank& foot)
{
    // The plates are resolved by handle without touching the foot's list: a plate that is gone
    // is skipped.
    for (uint32_t h : foot.plankList)
        if (h >= kFirstHandle)
            if (CPlankPart* plank = tower->Plank.FromHandle(h))
                DrawPlank(*plank);
}

void SolidDrawRun::DrawPlainJg(CJgPart& jg)
{
    if (!jg.body || jg.isModified) {
        if (!toMake) {
            CJgSolidMaker maker;
            maker.CreateJgSolid(&jg);
        } else if (toMake->Gather(&jg)) {
            toMake->angles.push_back(&jg);
        }
    }
    if (jg.attachPlankList)
        for (uint32_t h : *jg.attachPlankList)
            if (CPlankPart* plank = tower->Plank.FromHandle(h))
                DrawPlank(*plank);
    DrawBody(jg.body, &jg);
    DrawPartLs(jg);
}

void SolidDrawRun::DrawJg(CRodPart& rod)
{
    if (!PassesPermissionTest(rod))
        return;
    if (rod.classFlags & JG_CLASS_BENT) {
        CHuoQuJgPart& huoqu = static_cast<CHuoQuJgPart&>(rod);
        if (g_pfnCreateHuoQuJgSolid && !toMake) {
            g_pfnCreateHuoQuJgSolid(&huoqu);
            DrawBody(huoqu.body, &huoqu);
        }
        for (CJgPart* seg : huoqu.segList) {
            if (!seg)
                continue;
            DrawPartLs(*seg);
            if (seg->attachPlankList)
                for (uint32_t h : *seg->attachPlankList)
                    if (CPlankPart* plank = tower->Plank.FromHandle(h))
                        DrawPlank(*plank);
        }
        return;
    }
    if (rod.classFlags & JG_CLASS_GROUP) {
        CGroupJgPart& group = static_cast<CGroupJgPart&>(rod);
        if (group.attachPlankList)
            for (uint32_t h : *group.attachPlankList)
                if (CPlankPart* plank = tower->Plank.FromHandle(h))
                    DrawPlank(*plank);
        for (int slot = 1; slot <= SonCount(group); ++slot)
            if (CJgPart* son = group.SonJg(slot))
                DrawPlainJg(*son);
        return;
    }
    DrawPlainJg(static_cast<CJgPart&>(rod));
}

void SolidDrawRun::DrawNodeParts(CNode& node)
{
    if (!PassesPermissionTest(node))
        return;
    uint32_t legWord = tower->GetActiveLegWord(0);
    for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
        if (!(rec->cfgWord & legWord))
            continue;
        for (uint32_t h : rec->plankHandle)
            if (h >= kFirstHandle)
                if (CPlankPart* plank = tower->Plank.FromHandle(h))
                    DrawPlank(*plank);
        if (rec->jointHandle >= kFirstHandle)
            if (CJoint* joint = tower->Joint.FromHandle(rec->jointHandle)) {
                for (CRodPart* rod = joint->GetFirstJg(); rod; rod = joint->GetNextJg())
                    DrawJg(*rod);
                for (CPlankPart* plank = joint->GetFirstPlank(); plank; plank = joint->GetNextPlank())
                    DrawPlank(*plank);
            }
        if (rec->footHandle >= kFirstHandle)
            if (CFootPlank* foot = tower->Foot.FromHandle(rec->footHandle))
                DrawFootPlanks(*foot);
    }
    for (CRodPart* rod = node.GetFirstShortJg(); rod; rod = node.GetNextShortJg())
        DrawJg(*rod);
}

void SolidDrawRun::DrawViewPart(CPart& part)
{
    if (part.partType != PART_TYPE_ROD)
        return;
    CRodPart& rod = static_cast<CRodPart&>(part);
    if (!sys.showHiddenJg && (rod.isVirtual || rod.classFlags == JG_CLASS_HIDDEN)) {
        DrawPartLs(rod);
        return;
    }
    if (rod.classFlags == JG_CLASS_SEGMENT) {
        // A bent angle is drawn once: from its first segment.
        for (CHuoQuJgPart& huoqu : tower->HuoQuJg) {
            CJgPart** first = huoqu.segList.GetByIndex(0);
            if (first && *first == &rod) {
                DrawJg(huoqu);
                break;
            }
        }
        return;
    }
    DrawJg(rod);
}

void SolidDrawRun::DrawViewSets(const std::function<void()>& step)
{
    if (tower->DispPartSet.GetNodeNum() > 0)
        for (CPart* p : tower->DispPartSet) {
            step();
            if (!p || !PassesPermissionTest(*p) || !sys.dispSolidJg || PartShowFlag(*p) == 0 || !PassesLegTest(*p))
                continue;
            PartShowFlag(*p) = 1;
            current = p;
            DrawViewPart(*p);
        }
    if (tower->DispNodeSet.GetNodeNum() > 0)
        for (CNode* n : tower->DispNodeSet) {
            step();
            if (!n || !PassesPermissionTest(*n) || PartShowFlag(*n) == 0 || !PassesLegTest(*n))
                continue;
            PartShowFlag(*n) = 1;
            current = n;
            DrawNodeParts(*n);
        }
}

// One message for the bodies a walk could not draw, naming their parts.
void ShowLeftOut(const std::vector<const CPart*>& parts)
{
    if (parts.empty())
        return;
    std::string names;
    for (const CPart* part : parts) {
        if (!names.empty())
            names += "、";
        if (!part) {
            names += "?";
            continue;
        }
        const char* kind = part->partType == PART_TYPE_ROD ? "角钢" : part->partType == PART_TYPE_PLATE ? "钢板" : "构件";
        names += FormatText("0X%X%s", part->handle, kind).Str();
    }
    ShowMessage(FormatText("以下构件的实体有无效坐标(数据有误),未画出:%s", names), MB_OK | MB_ICONWARNING);
}

} // namespace

int g_solidProgressFrom = 2000;
size_t g_solidsTogetherFrom = 256;

void SolidDrawCallback()
{
    CVekView* view = CVekView::GetCurrent();
    CTower* tower = CTower::GetCurTower();
    if (!view || !view->Entities() || !tower)
        return;
    view->Setup()->SetDisplayUcs(&view->m_serverUcs);
    SolidPlatesShown().clear();
    SolidDrawRun run { view->Entities(), tower };
    if (auto* host = dynamic_cast<CViewHostWindow*>(view->HostWindow()))
        run.selectedPlates = &host->SolidSelection();
    // The solids of a big view take seconds to make: the progress window shows how far they are,
    // a step for each part and node of the view sets and for each bolt, angle and plate made.
    const int64_t items = int64_t(tower->DispPartSet.GetNodeNum()) + tower->DispNodeSet.GetNodeNum();
    std::optional<CProgressScope> progress;
    if (items > 0 && items >= g_solidProgressFrom)
        progress.emplace(CString {});
    // The walk that gathers the bodies to make takes the first few percent (some hundredths of a second
    // at twenty thousand angles), a part of the view (with its bolts) weighing four nodes. The rest goes
    // by steps weighed by their time, so that the bar moves evenly: the placing of a bolt's shared shape
    // counts one, a body drawn and a part or node walked past two each, an angle's or a plate's body made
    // with its holes twenty.
    constexpr int64_t kGatherPercent = 8;
    constexpr int64_t kPartWeight = 4;
    constexpr int64_t kBoltWeight = 1;
    constexpr int64_t kDrawnWeight = 2;
    constexpr int64_t kMadeWeight = 20;
    int64_t total = 0;
    int64_t done = 0;
    // Set only when the percentage changes: the walks take a step for each of a big tower's hundred
    // thousand parts and nodes, and each setting formats the window's text.
    int shown = -1;
    auto showAt = [&](int percent) {
        if (progress && percent != shown)
            progress->SetPos(shown = percent);
    };
    auto show = [&] {
        if (total > 0)
            showAt(static_cast<int>(kGatherPercent + std::min(done, total) * (100 - kGatherPercent) / total));
    };
    try {
        // The bodies are made first, several at a time: the bolts, most of the bodies of a tower, then
        // the angles and plates; the walk that draws then finds them made.
        SolidDrawRun::ToMake toMake;
        SolidDrawRun gather { run.entities, tower };
        gather.toMake = &toMake;
        // The view's parts are walked before its nodes.
        const int64_t parts = tower->DispPartSet.GetNodeNum();
        const int64_t gatherWhole = parts * kPartWeight + (items - parts);
        int64_t seen = 0;
        gather.DrawViewSets([&] {
            ++seen;
            const int64_t weighed = seen <= parts ? seen * kPartWeight : parts * kPartWeight + (seen - parts);
            showAt(static_cast<int>(std::min(weighed, gatherWhole) * kGatherPercent / gatherWhole));
        });
        // The whole count is known before the first step, so that the bar only goes forward.
        const int64_t bolts = static_cast<int64_t>(toMake.bolts.size()) * kBoltWeight;
        const int64_t made = static_cast<int64_t>(toMake.angles.size() + toMake.plates.size()) * kMadeWeight;
        total = bolts + made + (items + gather.drawn) * kDrawnWeight;
        PlaceLsSolids(toMake.bolts, [&](size_t placed) {
            done = static_cast<int64_t>(placed) * kBoltWeight;
            show();
        });
        // Then the angles and plates.
        CreateSolidsAhead(toMake.angles, toMake.plates, g_solidsTogetherFrom, [&](size_t count) {
            done = bolts + static_cast<int64_t>(count) * kMadeWeight;
            show();
        });
        int64_t walked = 0;
        run.DrawViewSets([&] {
            done = bolts + made + (++walked + run.drawn) * kDrawnWeight;
            show();
        });
        // A step comes before its part is drawn: the whole is shown when the last one is.
        done = total;
        show();
    } catch (...) {
        progress.reset();
        CString text = CurrentExceptionText();
        uint32_t h = run.current ? run.current->handle : 0;
        bool isNode = run.current && run.current->partType == PART_TYPE_NODE;
        CString message;
        message.Format(isNode ? "%s出错节点句柄为0X%X" : "%s出错角钢句柄为0X%X", text.GetString(), h);
        ShowMessage(message);
    }
    ShowLeftOut(run.leftOut);
}

void EditorSolidDrawCallback()
{
    CVekView* view = CVekView::GetCurrent();
    CTower* tower = CTower::GetCurTower();
    if (!view || !view->Entities() || !tower || !tower->m_pEditPart)
        return;
    SolidDrawRun run { view->Entities(), tower };
    CPart* e = tower->m_pEditPart;
    try {
        if (e->partType == PART_TYPE_ROD) {
            CRodPart& rod = static_cast<CRodPart&>(*e);
            auto buildWithHoles = [&](CRodPart& r, auto&& build) {
                int32_t saved = r.showHoles;
                r.showHoles = 1;
                try {
                    build();
                } catch (...) {
                    r.showHoles = saved;
                    throw;
                }
                r.showHoles = saved;
            };
            auto drawPads = [&](CJgPart& jg) {
                if (!jg.lsRefList)
                    return;
                for (CLsRef& ref : *jg.lsRefList) {
                    CLsPart* ls = ref.GetLsPtr();
                    if (!ls || ls->gasket.gasketType != 1 || ls->gasket.padHandle < kFirstHandle)
                        continue;
                    if (CPlankPart* pad = tower->Plank.FromHandle(ls->gasket.padHandle))
                        if (g_pfnCreatePlankSolid) {
                            g_pfnCreatePlankSolid(pad);
                            run.DrawBody(pad->body, pad);
                        }
                }
            };
            if (rod.classFlags & JG_CLASS_BENT) {
                CHuoQuJgPart& huoqu = static_cast<CHuoQuJgPart&>(rod);
                buildWithHoles(huoqu, [&] {
                    huoqu.isModified = 1;
                    tower->SetModified();
                    if (g_pfnCreateHuoQuJgSolid) {
                        g_pfnCreateHuoQuJgSolid(&huoqu);
                        run.DrawBody(huoqu.body, &huoqu);
                    }
                });
            } else if (rod.classFlags & JG_CLASS_GROUP) {
                CGroupJgPart& group = static_cast<CGroupJgPart&>(rod);
                for (int slot = 1; slot <= 4; ++slot) {
                    CJgPart* son = group.SonJg(slot);
                    if (!son)
                        continue;
                    buildWithHoles(*son, [&] {
                        son->SetModified();
                        CJgSolidMaker maker;
                        maker.CreateJgSolid(son);
                        run.DrawBody(son->body, son);
                    });
                    drawPads(*son);
                }
                if (group.attachPlankList)
                    for (uint32_t h : *group.attachPlankList) {
                        CPlankPart* plank = tower->Plank.FromHandle(h);
                        if (plank && plank->vertexList.GetNodeNum() > 1 && g_pfnCreatePlankSolid) {
                            g_pfnCreatePlankSolid(plank);
                            run.DrawBody(plank->body, plank);
                        }
                    }
            } else {
                CJgPart& jg = static_cast<CJgPart&>(rod);
                buildWithHoles(jg, [&] {
                    jg.SetModified();
                    CJgSolidMaker maker;
                    maker.CreateJgSolid(&jg);
                });
                view->Setup()->SetDisplayUcs(&tower->m_partEditorAcs);
                run.DrawBody(jg.body, &jg);
                drawPads(jg);
            }
        } else if (e->partType == PART_TYPE_PLATE) {
            CPlankPart& plank = static_cast<CPlankPart&>(*e);
            if (plank.vertexList.GetNodeNum() > 2 && g_pfnCreatePlankSolid) {
                g_pfnCreatePlankSolid(&plank);
                view->Setup()->SetDisplayUcs(&tower->m_partEditorAcs);
                run.DrawBody(plank.body, &plank);
            }
        }
    } catch (...) {
        ShowMessage(CurrentExceptionText());
    }
    ShowLeftOut(run.leftOut);
}
