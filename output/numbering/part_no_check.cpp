// The part-number check: missing numbers, and parts that share a number without being the same part.
#include "output/numbering/seg_no.h"

#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "output/checks/check_report.h"
#include "platform/ui.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

namespace {

// Numbers compared without regard to case: the key of a number.
std::string NoKey(const char* partNo)
{
    CString key(partNo);
    key.MakeUpper();
    return key.Str();
}

bool Allowed(const CPart& part)
{
    return !IsClientMode() || HasPermission(part.permission);
}

bool CheckedJg(const CJgPart& jg)
{
    return jg.classFlags != JG_CLASS_SPLIT && jg.classFlags != JG_CLASS_HIDDEN && !jg.isVirtual;
}

// Angles of step 5 and 6 that are also no segment of a bent angle.
bool PairedJg(const CJgPart& jg)
{
    return CheckedJg(jg) && !(jg.classFlags & JG_CLASS_SEGMENT);
}

// The parts of one number split into kinds that are alike at the tolerance: each part is compared
// with the first part of every kind met before it, in list order, and joins the first kind it equals
// (a new kind when it equals none). A group of parts rightly numbered alike is one kind, found with
// one comparison a part; only parts of different kinds are compared pair by pair.
template <class T, class Same>
std::vector<size_t> KindsOf(const std::vector<T*>& group, Same same)
{
    std::vector<size_t> kind(group.size());
    std::vector<size_t> firsts; // the place of each kind's first part
    for (size_t i = 0; i < group.size(); ++i) {
        size_t k = 0;
        while (k < firsts.size() && !same(group[firsts[k]], group[i]))
            ++k;
        if (k == firsts.size())
            firsts.push_back(i);
        kind[i] = k;
    }
    return kind;
}

// For every part of the list that passes the filter, has a number and that the user may check,
// every later part that passes it, has the same number and is of another kind (KindsOf), in the
// order of a walk over all later parts. A part without a number is reported as such and never
// paired: an empty number is no number that two parts share.
template <class T, class Filter, class Same, class Visit>
void ForEachLaterPair(CHandleList<T>& list, Filter filter, Same same, Visit visit)
{
    std::unordered_map<std::string, std::vector<T*>> byNo;
    std::vector<std::pair<T*, size_t>> walk; // each part with its place in its group
    for (T& part : list) {
        if (!filter(part) || !part.partNo[0])
            continue;
        std::vector<T*>& group = byNo[NoKey(part.partNo)];
        walk.emplace_back(&part, group.size());
        group.push_back(&part);
    }
    std::unordered_map<std::string, std::vector<size_t>> kinds;
    for (auto& [no, group] : byNo) {
        if (group.size() > 1)
            kinds.emplace(no, KindsOf(group, same));
    }
    for (auto& [part, place] : walk) {
        if (!Allowed(*part))
            continue;
        auto found = kinds.find(NoKey(part->partNo));
        if (found == kinds.end())
            continue;
        const std::vector<size_t>& kind = found->second;
        const std::vector<T*>& group = byNo[found->first];
        for (size_t k = place + 1; k < group.size(); ++k) {
            if (kind[k] != kind[place])
                visit(part, group[k]);
        }
    }
}

// The leg normals of every angle, to see afterwards whether comparing the angles changed them: the
// comparison's coordinate systems square them to their axes and store them so.
class CLegNormalsWatch {
public:
    explicit CLegNormalsWatch(CTower& tower) : m_tower(tower)
    {
        for (CJgPart& jg : tower.Jg)
            m_normals.push_back(Normals(jg));
    }
    // Whether any angle's normals differ from what they were (an angle added or removed counts).
    bool Changed()
    {
        size_t i = 0;
        for (CJgPart& jg : m_tower.Jg) {
            if (i >= m_normals.size() || Normals(jg) != m_normals[i])
                return true;
            ++i;
        }
        return i != m_normals.size();
    }

private:
    static std::array<double, 6> Normals(const CJgPart& jg)
    {
        return { jg.normX.x, jg.normX.y, jg.normX.z, jg.normY.x, jg.normY.y, jg.normY.z };
    }
    CTower& m_tower;
    std::vector<std::array<double, 6>> m_normals;
};

} // namespace

double& PartNoCheckTolerance()
{
    static double tolerance = 0.5;
    return tolerance;
}

int OnPartNoCheck(CTower& tower, const CheckContext& context)
{
    double& tol = PartNoCheckTolerance();
    AskTolerance("校核误差范围", tol);
    CCheckReport report(context.reportFolder, kNoCheckReportName);
    if (!report.Create())
        return 0;
    // What the comparisons repair is a change of the model, to be saved like any other.
    CLegNormalsWatch normals(tower);
    struct MarkRepairs {
        CLegNormalsWatch& watch;
        CTower& tower;
        ~MarkRepairs()
        {
            if (watch.Changed())
                tower.SetModified(1);
        }
    } markRepairs { normals, tower };
    std::optional<CProgressScope> progress(std::in_place, "构件号检查...");
    auto select = [&context](uint32_t h) { context.Select(h); };
    auto finding = [&report](const CString& text) { report.Add(text + "\n"); };

    for (CJgPart& jg : tower.Jg) {
        if (CheckedJg(jg) && Allowed(jg) && !jg.partNo[0])
            finding(FormatText("0X%X角钢的构件号未正确输入,请查实!", jg.handle));
    }
    for (CPlankPart& plate : tower.Plank) {
        if (plate.vertexList.GetNodeNum() >= 1 && Allowed(plate) && !plate.partNo[0])
            finding(FormatText("0X%X板的构件号未正确输入,请查实!", plate.handle));
    }

    progress->SetPos(10);
    // Parts by number, in list order, so that each pair is met once, in the order of the lists.
    std::unordered_map<std::string, std::vector<CPlankPart*>> platesByNo;
    for (CPlankPart& plate : tower.Plank) {
        if (plate.vertexList.GetNodeNum() >= 1 && plate.partNo[0])
            platesByNo[NoKey(plate.partNo)].push_back(&plate);
    }
    for (CJgPart& jg : tower.Jg) {
        if (!PairedJg(jg) || !Allowed(jg) || !jg.partNo[0])
            continue;
        auto it = platesByNo.find(NoKey(jg.partNo));
        if (it == platesByNo.end())
            continue;
        for (CPlankPart* plate : it->second) {
            if (!Allowed(*plate))
                continue;
            finding(FormatText("0X%X角钢与0X%X连接板编了相同的构件号", jg.handle, plate->handle));
            select(jg.handle);
            select(plate->datumNodeHandle);
        }
    }

    progress->SetPos(20);
    // The difference text goes with the finding made below: here it is not said.
    auto sameJg = [tol](CJgPart* a, CJgPart* b) {
        CString diff;
        return a->IsEqual(b, tol, &diff) != 0;
    };
    ForEachLaterPair(tower.Jg, PairedJg, sameJg, [&](CJgPart* first, CJgPart* second) {
        if (second->bentJgHandle > kFirstHandle)
            return;
        CString diff;
        if (!first->IsEqual(second, tol, &diff)) {
            finding(FormatText("0X%X角钢与0X%X角钢并不相同(%s)但编了相同的构件号", first->handle,
                               second->handle, diff));
            select(first->handle);
            select(second->handle);
        }
    });

    progress->SetPos(60);
    // Bent angles by the number of their first segment (none without one).
    auto firstSegNo = [](CHuoQuJgPart& bent) -> std::string {
        CJgPart** seg = bent.segList.GetByIndex(0);
        return seg && *seg && (*seg)->partNo[0] ? NoKey((*seg)->partNo) : std::string();
    };
    std::unordered_map<std::string, std::vector<CHuoQuJgPart*>> bentsByNo;
    std::vector<std::pair<CHuoQuJgPart*, size_t>> bentWalk;
    for (CHuoQuJgPart& bent : tower.HuoQuJg) {
        const std::string no = firstSegNo(bent);
        if (no.empty())
            continue;
        std::vector<CHuoQuJgPart*>& group = bentsByNo[no];
        bentWalk.emplace_back(&bent, group.size());
        group.push_back(&bent);
    }
    std::unordered_map<std::string, std::vector<size_t>> bentKinds;
    for (auto& [no, group] : bentsByNo) {
        if (group.size() > 1)
            bentKinds.emplace(no, KindsOf(group, [tol](CHuoQuJgPart* a, CHuoQuJgPart* b) {
                return a->IsEqual(b, tol) != 0;
            }));
    }
    for (auto& [bent, place] : bentWalk) {
        const std::string no = firstSegNo(*bent);
        auto found = bentKinds.find(no);
        if (found == bentKinds.end())
            continue;
        const std::vector<CHuoQuJgPart*>& group = bentsByNo[no];
        for (size_t k = place + 1; k < group.size(); ++k) {
            if (found->second[k] != found->second[place] && !bent->IsEqual(group[k], tol))
                finding(FormatText("0X%X火曲角钢与0X%X火曲角钢并不相同但编了相同的构件号", bent->handle,
                                   group[k]->handle));
        }
    }

    progress->SetPos(70);
    auto outlined = [](const CPlankPart& plate) { return plate.vertexList.GetNodeNum() >= 3; };
    auto samePlate = [tol](CPlankPart* a, CPlankPart* b) {
        CString diff;
        return a->ComparePlanks(b, tol, &diff) != 0;
    };
    ForEachLaterPair(tower.Plank, outlined, samePlate, [&](CPlankPart* first, CPlankPart* second) {
        CString diff;
        if (!first->ComparePlanks(second, tol, &diff)) {
            finding(FormatText("0X%X板与0X%X板并不相同(%s)但编了相同的构件号", first->handle, second->handle,
                               diff));
            select(first->datumNodeHandle);
            select(second->datumNodeHandle);
        }
    });

    progress.reset(); // the progress window is gone before the result shows
    const int count = report.Findings();
    report.Append(FormatText("\n总计有%d对构件比较有问题！\n", count));
    report.Finish("通过构件编号检查!");
    return count;
}
