// The numbering run: new numbers per segment in the sorted order, identical parts taking the number
// of the part just numbered, all or nothing.
#include "output/numbering/part_no.h"

#include "model/base/client_mode.h"
#include "model/tower/tower.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr double kSameTolerance = 0.5;

bool InNumbering(const CJgPart& jg)
{
    return jg.classFlags != JG_CLASS_SPLIT && !(jg.classFlags & JG_CLASS_SEGMENT) && !jg.isVirtual &&
        jg.classFlags != JG_CLASS_HIDDEN;
}

int32_t BentSegNo(CHuoQuJgPart& bent)
{
    CJgPart** first = bent.segList.GetByIndex(0);
    return first && *first ? (*first)->segNo : 0;
}

// The numbers every numbered kind holds before the run, given back when it fails.
class SavedNumbers {
public:
    explicit SavedNumbers(CTower& tower)
    {
        for (CJgPart& jg : tower.Jg)
            m_jg.emplace_back(&jg, jg.partNo);
        for (CHuoQuJgPart& bent : tower.HuoQuJg)
            m_bent.emplace_back(&bent, bent.partNo);
        for (CPlankPart& plate : tower.Plank)
            m_plates.emplace_back(&plate, plate.partNo);
    }
    void Restore() const
    {
        for (const auto& [jg, no] : m_jg)
            StorePartNo(jg->partNo, sizeof(jg->partNo), no);
        for (const auto& [bent, no] : m_bent)
            StorePartNo(bent->partNo, sizeof(bent->partNo), no);
        for (const auto& [plate, no] : m_plates)
            StorePartNo(plate->partNo, sizeof(plate->partNo), no);
    }

private:
    std::vector<std::pair<CJgPart*, CString>> m_jg;
    std::vector<std::pair<CHuoQuJgPart*, CString>> m_bent;
    std::vector<std::pair<CPlankPart*, CString>> m_plates;
};

// The parts of each segment in list order: the candidates for a repeated number.
struct SegmentParts {
    std::map<int32_t, std::vector<CJgPart*>> jg;
    std::map<int32_t, std::vector<CHuoQuJgPart*>> bent;
    std::map<int32_t, std::vector<CPlankPart*>> plates;
};

} // namespace

namespace {

PART_NO_RUN NumberAll(CTower& tower, const SavedNumbers& saved, const PartNoRule rules[4], bool anglesFirst,
                      int32_t segCount, const std::function<void(const CString&)>& stage)
{
    auto say = [&stage](const CString& text) {
        if (stage)
            stage(text);
    };
    PART_NO_RUN run;
    ClearAllPartNo(tower);
    say("正在建立全塔的构件汇总库!");

    std::vector<PART_NO_ENTRY> parts;
    SegmentParts bySeg;
    for (CJgPart& jg : tower.Jg) {
        if (InNumbering(jg)) {
            parts.push_back(MakePartNoEntry(tower, &jg, 0));
            bySeg.jg[jg.segNo].push_back(&jg);
        }
    }
    for (CPlankPart& plate : tower.Plank) {
        if (plate.vertexList.GetNodeNum() < 3)
            continue;
        if (plate.plankStyle != PLANK_STYLE_ORDINARY) {
            if (CJgPart* datum = tower.Jg.FromHandle(plate.datumJgHandle))
                plate.segNo = datum->segNo;
        }
        parts.push_back(MakePartNoEntry(tower, &plate, 2));
        bySeg.plates[plate.segNo].push_back(&plate);
    }
    for (CHuoQuJgPart& bent : tower.HuoQuJg) {
        parts.push_back(MakePartNoEntry(tower, &bent, 1));
        bySeg.bent[BentSegNo(bent)].push_back(&bent);
    }
    SortPartsByRules(parts, rules, anglesFirst, say);

    // The sorted entries of each segment: a segment's pass walks its own parts, not the whole
    // tower again (a tower of twice the parts has about twice the segments).
    std::map<int32_t, std::vector<PART_NO_ENTRY*>> entriesBySeg;
    for (PART_NO_ENTRY& entry : parts) {
        const int32_t segNo = entry.kind == 2 ? static_cast<CPlankPart*>(entry.part)->segNo
            : entry.kind == 1                 ? BentSegNo(*static_cast<CHuoQuJgPart*>(entry.part))
                                              : static_cast<CJgPart*>(entry.part)->segNo;
        entriesBySeg[segNo].push_back(&entry);
    }
    std::vector<PART_NO_ENTRY*> allEntries;
    allEntries.reserve(parts.size());
    for (PART_NO_ENTRY& entry : parts)
        allEntries.push_back(&entry);

    // Plates of kind 0 whose datum node is gone: left out from the moment they are met, removed
    // from the tower once the run has succeeded. The first segment's pass meets every part in the
    // sorted order and so finds all of them (the nodes do not change during the run); the passes
    // of the later segments need only their own parts.
    std::set<CPlankPart*> dropped;
    std::vector<CPlankPart*> droppedOrder;
    static const std::vector<PART_NO_ENTRY*> kNone;
    for (int32_t s = 1; s <= segCount; ++s) {
        say(FormatText("正在进行第%d分段的构件编号", s));
        int32_t serial = 1;
        auto own = entriesBySeg.find(s);
        const std::vector<PART_NO_ENTRY*>& walk = s == 1 ? allEntries : own != entriesBySeg.end() ? own->second : kNone;
        for (PART_NO_ENTRY* walked : walk) {
            PART_NO_ENTRY& entry = *walked;
            if (entry.kind == 2) {
                auto* plate = static_cast<CPlankPart*>(entry.part);
                if (plate->partNo[0] || dropped.count(plate))
                    continue;
                if (plate->plankStyle == PLANK_STYLE_ORDINARY && !tower.Node.FromHandle(plate->datumNodeHandle)) {
                    dropped.insert(plate);
                    droppedOrder.push_back(plate);
                    continue;
                }
                if (plate->segNo != s)
                    continue;
                const CString no = NextNewPartNo(s, serial);
                StorePartNo(plate->partNo, sizeof(plate->partNo), no);
                run.records.push_back({ plate->handle, plate->segNo, '-', 'N', no });
                for (CPlankPart* other : bySeg.plates[s]) {
                    if (other != plate && !other->partNo[0] && !dropped.count(other) &&
                        plate->ComparePlanks(other, kSameTolerance)) {
                        StorePartNo(other->partNo, sizeof(other->partNo), no);
                        run.records.push_back({ other->handle, other->segNo, '-', 'R', no });
                    }
                }
            } else if (entry.kind == 1) {
                auto* bent = static_cast<CHuoQuJgPart*>(entry.part);
                if (bent->partNo[0] || BentSegNo(*bent) != s)
                    continue;
                const CString no = NextNewPartNo(s, serial);
                bent->SetPartNo(no);
                run.records.push_back({ bent->handle, s, 'L', 'N', no });
                for (CHuoQuJgPart* other : bySeg.bent[s]) {
                    if (other != bent && !other->partNo[0] && bent->IsEqual(other, kSameTolerance)) {
                        other->SetPartNo(no);
                        run.records.push_back({ other->handle, s, 'L', 'R', no });
                    }
                }
            } else {
                auto* jg = static_cast<CJgPart*>(entry.part);
                if (jg->partNo[0] || jg->segNo != s)
                    continue;
                const CString no = NextNewPartNo(s, serial);
                StorePartNo(jg->partNo, sizeof(jg->partNo), no);
                run.records.push_back({ jg->handle, s, 'L', 'N', no });
                for (CJgPart* other : bySeg.jg[s]) {
                    if (other == jg || other->partNo[0])
                        continue;
                    if ((jg->statMatNo != 0 && other->statMatNo == jg->statMatNo) ||
                        jg->IsEqual(other, kSameTolerance)) {
                        StorePartNo(other->partNo, sizeof(other->partNo), no);
                        run.records.push_back({ other->handle, s, 'L', 'R', no });
                    }
                }
            }
        }
        if (serial - 1 > 999) {
            saved.Restore();
            run.records.clear();
            run.overflowSeg = s;
            return run;
        }
    }

    for (CPlankPart* plate : droppedOrder) {
        const uint32_t h = plate->handle;
        if (IsClientMode() && !HasPermission(plate->permission))
            continue;
        if (tower.DelPart(h))
            run.removedPlates.push_back(h);
    }
    if (!run.removedPlates.empty()) {
        // The removal takes the plates attached to a removed one along: their records go too.
        std::erase_if(run.records, [&tower](const PART_NO_RECORD& r) {
            return r.partKind == '-' && !tower.Plank.FromHandle(r.handle);
        });
    }
    return run;
}

} // namespace

PART_NO_RUN CodePartNo(CTower& tower, const PartNoRule rules[4], bool anglesFirst, int32_t segCount,
                       const std::function<void(const CString&)>& stage)
{
    const SavedNumbers saved(tower);
    try {
        return NumberAll(tower, saved, rules, anglesFirst, segCount, stage);
    } catch (...) {
        // A broken bolt reference met by a comparison: the old numbers come back.
        saved.Restore();
        throw;
    }
}
