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
#include <map>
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

// For every part of the list that passes the filter and that the user may check, every later one
// that passes it and has the same number, in the order of a walk over all later parts.
template <class T, class Filter, class Visit>
void ForEachLaterPair(CHandleList<T>& list, Filter filter, Visit visit)
{
    std::map<std::string, std::vector<T*>> byNo;
    std::vector<std::pair<T*, size_t>> walk; // each part with its place in its group
    for (T& part : list) {
        if (!filter(part))
            continue;
        std::vector<T*>& group = byNo[NoKey(part.partNo)];
        walk.emplace_back(&part, group.size());
        group.push_back(&part);
    }
    for (auto& [part, place] : walk) {
        if (!Allowed(*part))
            continue;
        const std::vector<T*>& group = byNo[NoKey(part->partNo)];
        for (size_t k = place + 1; k < group.size(); ++k)
            visit(part, group[k]);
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

    // Parts by number, in list order, so that each pair is met once, in the order of the lists.
    std::map<std::string, std::vector<CPlankPart*>> platesByNo;
    for (CPlankPart& plate : tower.Plank) {
        if (plate.vertexList.GetNodeNum() >= 1)
            platesByNo[NoKey(plate.partNo)].push_back(&plate);
    }
    for (CJgPart& jg : tower.Jg) {
        if (!PairedJg(jg) || !Allowed(jg))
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

    ForEachLaterPair(tower.Jg, PairedJg, [&](CJgPart* first, CJgPart* second) {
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

    std::vector<CHuoQuJgPart*> bents;
    for (CHuoQuJgPart& bent : tower.HuoQuJg)
        bents.push_back(&bent);
    auto firstSegNo = [](CHuoQuJgPart* bent) -> std::string {
        CJgPart** seg = bent->segList.GetByIndex(0);
        return seg && *seg ? NoKey((*seg)->partNo) : std::string();
    };
    for (size_t i = 0; i < bents.size(); ++i) {
        for (size_t k = i + 1; k < bents.size(); ++k) {
            if (firstSegNo(bents[i]) == firstSegNo(bents[k]) && !bents[i]->IsEqual(bents[k], tol))
                finding(FormatText("0X%X火曲角钢与0X%X火曲角钢并不相同但编了相同的构件号", bents[i]->handle,
                                   bents[k]->handle));
        }
    }

    auto outlined = [](const CPlankPart& plate) { return plate.vertexList.GetNodeNum() >= 3; };
    ForEachLaterPair(tower.Plank, outlined, [&](CPlankPart* first, CPlankPart* second) {
        CString diff;
        if (!first->ComparePlanks(second, tol, &diff)) {
            finding(FormatText("0X%X板与0X%X板并不相同(%s)但编了相同的构件号", first->handle, second->handle,
                               diff));
            select(first->datumNodeHandle);
            select(second->datumNodeHandle);
        }
    });

    const int count = report.Findings();
    report.Append(FormatText("\n总计有%d对构件比较有问题！\n", count));
    report.Finish("通过构件编号检查!");
    return count;
}
