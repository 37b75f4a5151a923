// The material summary of the whole tower loaded into the plug-in: for every size of twelve
// groups (angles, plates and other parts by grade, bolts by grade, step bolts, washers) the
// kilograms in each tower segment and in each calculation module; and the command that draws it.
#pragma once

#include "model/tower/numbered_angles.h"
#include "platform/text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CTower;
class CLsRefList;
struct CHuoQuJgPart;
struct CJgPart;
struct CLsPart;
struct CPart;
struct CPlankPart;
struct CRodPart;

// The weights of one size.
class CMatTally {
public:
    CMatTally(int segments, int modules, const char* size, const char* grade = "");
    // Ignored outside 0 .. segments - 1.
    void AddSegWeight(int index, double weight);
    void AddModuleWeight(int position, double weight); // 0-based position among the used modules
    double GetSegWeight(int index) const;
    // 1-based position among the used modules; 0 outside 1 .. module count.
    double GetModuleWeight(int position) const;
    const char* Size() const { return m_size; }
    // The bolt grade of a size of kBoltsOther ("10.9"); empty elsewhere.
    const std::string& Grade() const { return m_grade; }

private:
    std::vector<double> m_seg;
    std::vector<double> m_module;
    char m_size[24] = {};
    std::string m_grade;
};

enum MatGroup : int {
    kQ345Angles,
    kQ235Angles,
    kQ345Plates,
    kQ235Plates,
    kQ345Others,
    kQ235Others,
    kBolts48,
    kBolts58,
    kBolts68,
    kBolts88,
    kStepBolts,
    kWashers,
    // Q390 parts, and bolts of any grade but the four above, each grade its own stretch of rows
    // (sorted by grade, then size).
    kQ390Angles,
    kQ390Plates,
    kQ390Others,
    kBoltsOther,
    kMatGroupCount
};

class CTaMatSummary {
public:
    explicit CTaMatSummary(CTower& tower) : m_tower(tower) {}
    virtual ~CTaMatSummary() = default;
    // 1 built; 0 without segments or used module numbers, or after the model raised an error (shown).
    int Build();

    int SegCount() const { return m_segCount; }
    // The used module numbers in pool order.
    const std::vector<int32_t>& ModuleNumbers() const { return m_moduleNumbers; }
    int SizeCount(int group) const { return static_cast<int>(m_tallies[size_t(group)].size()); }
    const CMatTally& Tally(int group, int i) const { return m_tallies[size_t(group)][size_t(i)]; }
    // The bolts the bolt library has no weight for ("6.8M20X200双帽"), each size once in the order
    // met: they count 0 kg, and the summary says so.
    const std::vector<CString>& UnweighedBolts() const { return m_unweighed; }
    // The segment a bolt is counted in (the segment of the part it was first met through), or -1
    // for a bolt not counted: a bolt joining parts of two segments is in one segment's bill.
    int32_t BoltSegment(const CLsPart* bolt) const
    {
        auto it = m_boltSegment.find(bolt);
        return it == m_boltSegment.end() ? -1 : it->second;
    }

private:
    using Modules = std::vector<int>; // positions among the used module numbers
    struct Group {
        std::vector<CString> sizes;
        std::vector<std::string> grades; // parallel to sizes: the bolt grade in kBoltsOther
        std::unordered_set<std::string> keys;
        std::unordered_map<std::string, size_t> index; // key -> tally
    };
    std::string Key(int group, const char* size, const char* grade) const;
    void AddSize(int group, const CString& size, const char* grade = "");
    void GatherSizes();
    void MakeTallies();
    void TallyAll();
    Modules ModulesOf(CPart* part, uint32_t legWord);
    // True the first time the part is met; later the modules it was not counted in yet.
    bool FirstMeeting(const void* part, const Modules& modules, Modules& fresh);
    void Add(int group, const char* size, int32_t segNo, const Modules& modules, double weight, bool segment,
             const char* grade = "");
    void TallyRod(CRodPart& rod, int32_t segNo, const Modules& modules);
    void TallyAngle(CJgPart& jg, int32_t segNo, const Modules& modules);
    void TallyBentAngle(CHuoQuJgPart& bent, int32_t segNo, const Modules& modules);
    void TallyPlate(CPlankPart& plate, int32_t segNo, const Modules& modules);
    void TallyAttachedPlates(CJgPart& jg, int32_t segNo, const Modules& modules);
    void TallyBolts(CLsRefList* refs, int32_t segNo, const Modules& modules);

    CTower& m_tower;
    // The angle whose length a number's row gives, indexed when the first angle is met.
    std::optional<CNumberedAngles> m_numbered;
    int m_segCount = 0;
    std::vector<int32_t> m_moduleNumbers;
    std::unordered_map<int32_t, int> m_modulePosition;
    std::array<Group, kMatGroupCount> m_groups;
    std::array<std::vector<CMatTally>, kMatGroupCount> m_tallies;
    std::unordered_map<const void*, Modules> m_met; // parts and bolts met, with the modules credited
    std::unordered_set<const CPlankPart*> m_plankPath; // plates being walked, against attach cycles
    std::unordered_map<const CJgPart*, CHuoQuJgPart*> m_bentOf; // segment -> its bent angle
    std::vector<CString> m_unweighed;
    std::unordered_set<std::string> m_unweighedKeys;
    std::unordered_map<const CLsPart*, int32_t> m_boltSegment;
};

// The size texts of the summary.
CString SummaryAngleSize(double wide, double thick);
// kBolts48, kBolts58, kBolts68 or kBolts88 for those grades, else kBoltsOther.
int BoltGroupOfGrade(const char* grade);
// The group of a part of the kind (kQ345Angles, kQ345Plates or kQ345Others) in its steel grade
// (SteelGradeOf).
int SteelGroup(int q345Group, char material);

// The summary written into a new table: title, header, the groups' rows with their labels and
// subtotals, and the total row.
class CFormatTable;
void FillSummaryTable(const CTaMatSummary& sum, CTower& tower, CFormatTable& table);

// Command: the summary drawn as the table "材料汇总表".
void SumTaMat();
