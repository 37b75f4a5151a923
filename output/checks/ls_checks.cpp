// The bolt checks of the check menu: bolt legality on angles, bolt edge distances on plates and the
// count of every bolt in the material.
#include "output/checks/model_checks.h"

#include "dialogs/props/ls_design_dlgs.h"
#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>

namespace {

// Rule of the checks that respect ownership: in client mode a part the user does not own is
// passed over.
bool Examined(const CPart& part)
{
    return !IsClientMode() || HasPermission(part.permission);
}

// Runs a check's walk; a broken reference ends it with what was found so far written.
template <class Walk>
void Walking(CCheckReport& report, Walk walk)
{
    try {
        walk();
    } catch (...) {
        report.Write();
        throw;
    }
}

// The results of CJgPart::CheckLsLegality for an angle that could not be checked.
constexpr int kLsCheckUnchecked = -4;
constexpr int kLsCheckBrokenRef = -5;

CString BoltHandles(const std::vector<uint32_t>& handles)
{
    CString text;
    for (size_t i = 0; i < handles.size(); ++i)
        text.AppendFormat(i ? ",0X%X" : "0X%X", handles[i]);
    return text;
}

} // namespace

int OnJgLsCheck(CTower& tower, const CheckContext& context, CLsValidCondDlg& conditions)
{
    CCheckReport report(context.reportFolder, kLsCheckReportName);
    if (!report.Create())
        return 0;
    RunDialog(conditions); // the check runs however the dialog closes
    const int switches[3][3] = {
        { conditions.m_bRollingDist, 0, 0 },
        { 0, conditions.m_bCutAngleDist, 0 },
        { 0, 0, conditions.m_bEndDist },
    };
    Walking(report, [&] {
        for (CJgPart& jg : tower.Jg) {
            if ((jg.classFlags & JG_CLASS_SPLIT) || jg.classFlags == JG_CLASS_HIDDEN || jg.isVirtual || !Examined(jg))
                continue;
            for (const auto& s : switches) {
                CString msg;
                const int result = jg.CheckLsLegality(msg, s[0], s[1], s[2], conditions.m_fTolerance);
                if (result == 0)
                    continue;
                context.Select(jg.handle);
                report.Add(FormatText("%4d#  ", report.Findings() + 1) + msg + ";\n");
                // An angle that could not be checked (a bolt without its spacing row or without
                // its bolt) says so once, not once a criterion.
                if (result == kLsCheckUnchecked || result == kLsCheckBrokenRef)
                    break;
            }
        }
    });
    report.Finish("通过角钢螺栓合法性检测!");
    return report.Findings();
}

double& PlankEdgeTolerance()
{
    static double tolerance = 0.5;
    return tolerance;
}

int OnPlankLsEdgeCheck(CTower& tower, const CheckContext& context)
{
    CCheckReport report(context.reportFolder, kPlankLsEdgeReportName);
    if (!report.Create())
        return 0;
    double& tol = PlankEdgeTolerance();
    AskTolerance("输入边距误差范围：", tol);
    std::optional<CProgressScope> progress(std::in_place, CString());
    const int total = tower.Plank.GetNodeNum();
    int passed = 0;
    int failed = 0;
    Walking(report, [&] {
        for (CPlankPart& plate : tower.Plank) {
            if (!Examined(plate))
                continue;
            CString fault;
            if (plate.CheckLsEdgeSpace(tol, &fault) == 0) {
                // The plate, and the bolt and what it misses (the plate alone said too little).
                report.Add(FormatText("0X%X连接板螺栓边距不满足！(%s)\n", plate.handle, fault.GetString()));
                context.Select(plate.datumNodeHandle);
                ++failed;
            }
            ++passed;
            progress->SetPos(100 * passed / total);
        }
    });
    progress.reset(); // the progress window is gone before the result shows
    if (failed > 0)
        report.Append(FormatText("\n总计：%d块板不满足螺栓边距要求。", failed));
    report.Finish("顺利通过连接板边距校核!");
    return failed;
}

int OnLsNumCheck(CTower& tower, const CheckContext& context)
{
    CCheckReport report(context.reportFolder, kLsNumReportName);
    if (!report.Create())
        return 0;
    std::optional<CProgressScope> progress(std::in_place, "螺栓数量校核...");
    // An anchor bolt is counted by no part (the bolt tables leave it out) and held by its foot's
    // plates: that is its rule, not a finding.
    std::set<uint32_t> footPlates;
    for (CFootPlank& foot : tower.Foot) {
        for (uint32_t h : foot.plankList)
            footPlates.insert(h);
    }
    // What the walk's repairs take off: counting references of anchor bolts and holes (all of
    // them at the first bolt), and the surplus of bolts counted more than once.
    int fixed = 0;
    auto countingRefs = [](CLsRefList* refs) {
        int n = 0;
        if (refs) {
            for (const CLsRef& ref : *refs)
                if (ref.rayNo != 0 && ref.pLs && (ref.pLs->footAnchor || ref.pLs->nonStatHole))
                    ++n;
        }
        return n;
    };
    for (CPlankPart& plate : tower.Plank)
        fixed += countingRefs(plate.lsRefList);
    for (CJgPart& jg : tower.Jg)
        fixed += countingRefs(jg.lsRefList);
    const int total = tower.Ls.GetNodeNum();
    int passed = 0;
    // The parts that hold each bolt, found in one walk of all references when the first bolt is examined.
    std::optional<CTower::LsRelaPartsMap> holders;
    Walking(report, [&] {
        for (CLsPart& ls : tower.Ls) {
            ++passed;
            if (Examined(ls)) {
                if (!holders)
                    holders = tower.MapLsRelaParts();
                std::vector<uint32_t> counting;
                std::vector<uint32_t> all;
                const int n = tower.FindLsRelaParts(ls.handle, *holders, &counting, &all);
                const f3dPoint norm = ls.GetWorkNorm();
                const f3dPoint pos = ls.GetBasePoint();
                const int number = report.Findings() + 1;
                const bool onItsFoot =
                    std::any_of(all.begin(), all.end(), [&](uint32_t h) { return footPlates.count(h) > 0; });
                if (ls.nonStatHole) {
                    report.Add(FormatText(
                        "%d#0X%X(M%dX%.0f;NORM:%1.1f,%1.1f,%1.1f;POS:%5.1f,%5.1f,%5.1f)孔为非统材孔.\n", number,
                        ls.handle, ls.GetDiameter(), ls.GetLength(), norm.x, norm.y, norm.z, pos.x, pos.y, pos.z));
                } else if (ls.footAnchor) {
                    if (!onItsFoot)
                        report.Add(FormatText("%d#0X%X(M%dX%.0f;NORM:%1.2f,%1.2f,%1.2f;POS:%5.1f,%5.1f,%5.1f)"
                                              "地脚螺栓不在任何塔脚板上.相关句柄：",
                                              number, ls.handle, ls.GetDiameter(), ls.GetLength(), norm.x, norm.y,
                                              norm.z, pos.x, pos.y, pos.z) +
                                   (all.empty() ? CString("无\n") : BoltHandles(all) + "\n"));
                } else if (n == 0) {
                    report.Add(FormatText(
                        "%d#0X%X(M%dX%.0f;NORM:%1.2f,%1.2f,%1.2f;POS:%5.1f,%5.1f,%5.1f)螺栓数量为%d,不合常规.相关句柄：",
                        number, ls.handle, ls.GetDiameter(), ls.GetLength(), norm.x, norm.y, norm.z, pos.x, pos.y,
                        pos.z, n) + (all.empty() ? CString("无\n") : BoltHandles(all) + "\n"));
                } else if (n >= 2) {
                    fixed += n - 1;
                    report.Add(FormatText("%d#0X%X(M%dX%.0f)螺栓数量为%d,不合常规,已修正;相关句柄为:", number, ls.handle,
                                          ls.GetDiameter(), ls.GetLength(), n) + BoltHandles(counting) + "\n");
                }
            }
            progress->SetPos(100 * passed / total);
        }
    });
    progress.reset();
    if (fixed > 0)
        report.NoteChange(FormatText("修正了%d处螺栓的统材计数", fixed));
    report.Finish("顺利通过螺栓数量校核!");
    return report.Findings();
}
