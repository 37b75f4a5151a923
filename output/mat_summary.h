// CMatSummary: the tower's parts merged into part rows, bolt and washer rows and per-module piece lists,
// from which every material and bolt table is written.
#pragma once

#include "model/tower/numbered_angles.h"
#include "model/tower/part_no_clash.h"
#include "model/tower/steel_grade.h"
#include "platform/text.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CTower;
class CLsRefList;
struct CPart;
struct CTowerModule;
struct CJgPart;
struct CHuoQuJgPart;
struct CLsPart;
struct CPlankPart;
struct CRodPart;

// Kinds of a part row.
enum : uint8_t {
    SUM_KIND_ANGLE = 1,
    SUM_KIND_PLATE = 3,
    SUM_KIND_OTHER = 4,
};

// One part row: every part of one part number (compared regardless of letter case).
struct CPartSumRec {
    CString partNo;
    uint8_t kind = 0; // SUM_KIND_*
    int32_t serial = 0; // rows there were once this one was added; stays with the row when sorted
    int32_t count = 1; // pieces: the count factors of the parts merged in
    int32_t segNo = 0;
    CString moduleText; // numbers of the modules holding the first part met, "1,2,5"
    char material = 0; // 'S' Q235, 'H' Q345, 'G' Q390 (SteelGradeOf's letter)
    CString sizeText; // "L63*5", "-8*200", or a supplementary part's own text
    // Width, thickness, length and weights as every document gives them (part_size.h: whole millimetres).
    double width = 0; // plates: the shorter side of the smallest enclosing rectangle
    double thick = 0;
    double length = 0; // plates: the longer side
    double weight = 0; // kg; plates: the enclosing rectangle's steel
    double netWeight = 0; // kg; plates: thickness times outline area
    double area = 0; // mm², plates only
    double wingAngle = 0; // degrees between the legs of an angle (90 for a bent angle)
    int32_t bent = 0; // "火曲"
    int32_t cutAngle = 0; // "切角"
    int32_t cutBack = 0; // "铲背"
    int32_t clearRoot = 0; // "清根"
    int32_t openClose = 0; // "开合角"
    int32_t flattened = 0; // "压扁": never set from the model
    int32_t weld = 0; // "焊接": never set from the model
    CString notes;
    int32_t lsCount[4] = {}; // bolts of M16, M20, M24 and all others

    int32_t SumLsCount() const { return lsCount[0] + lsCount[1] + lsCount[2] + lsCount[3]; }
};

// One bolt row (bolts of one module, grade, diameter and length, all step bolts or none, and of one
// segment when the summary splits by segment) or washer row (washers of one module, diameter and
// thickness).
struct CLsSumRec {
    int16_t kind = 0; // 0 bolts, 1 washers
    int32_t moduleNo = 0;
    CString moduleName;
    CString grade; // "6.8"; empty on washer rows
    int32_t segNo = 0;
    int32_t diameter = 0;
    int32_t count = 1;
    int32_t length = 0; // valid length in whole mm; washer rows: the washer thickness
    int32_t gripMax = 0; // through-thickness range of the library row (0 without one)
    int32_t gripMin = 0;
    double unitWeight = 0; // kg, one plain piece
    double totalWeight = 0; // kg
    int32_t doubleNutCount = 0;
    int32_t antiTheftCount = 0;
    int32_t springWasherCount = 0;
    int32_t footNail = 0; // step bolts ("脚钉")
    double doubleNutWeight = 0; // kg, of the double-nut pieces
    double antiTheftWeight = 0; // kg, of the anti-theft pieces that are no double-nut ones

    // Adds n pieces carrying the flags and their weight.
    void AddLs(bool doubleNut, bool springWasher, bool antiTheft, int n);
    // Pieces by category; every one 0 on washer rows.
    int GetOrdinaryLsCount() const;
    int GetDoubleNutLsCount() const;
    int GetOrdinaryNailCount() const;
    int GetAntiTheftLsCount() const;
    int GetAntiTheftNailCount() const;
    // The weight of the pieces of each category, each piece weighed as AddLs weighed it; the
    // categories of a row add up to its total weight.
    double GetOrdinaryLsWeight() const;
    double GetDoubleNutLsWeight() const;
    double GetOrdinaryNailWeight() const;
    double GetAntiTheftLsWeight() const;
    double GetAntiTheftNailWeight() const;
};

// The pieces of each part row in one calculation module ("呼高").
struct CModuleSumRec {
    struct Item {
        int32_t serial; // the part row's serial
        int32_t count;
    };
    int32_t number = 0;
    CString name; // the tower module's name, filled by Build
    std::vector<Item> parts; // in order of first appearance
};

// Built once from the tower (which it only reads), optionally sorted, then written from. Rows are
// kept in vectors; lookups by part number and bolt size go through hash indexes, so building is
// linear in the number of parts and bolts. Every part and every bolt counts once in each module
// it belongs to, however many ways the walk reaches it.
class CMatSummary {
public:
    explicit CMatSummary(CTower& tower);

    // Walks nodes (their short angles, plates, joints and feet), angles, bent and combined angles,
    // then supplementary parts, and names the module entries. With segSplit, bolts of different
    // segments never share a row. Throws CPtrException for a bolt reference without its bolt.
    bool Build(bool segSplit);
    // Mode 0: segment, then part number. Any other mode: segment, kind, (byMaterial) material
    // letter descending, the two numbers of the size text, length; rows of lengths within 0.1 by
    // part number. Stable.
    void SortPartRows(int mode, bool byMaterial);
    // Module, (when split) segment, grade, diameter, length, plain bolts before step bolts; washer
    // rows come first in a module.
    void SortLsRows();

    const std::vector<CPartSumRec>& PartRows() const { return m_parts; }
    const std::vector<CLsSumRec>& LsRows() const { return m_ls; }
    const std::vector<CModuleSumRec>& Modules() const { return m_modules; }
    // The row of a part number (letter case ignored), or null.
    const CPartSumRec* FindPartRow(const char* partNo) const;
    bool IsSegSplit() const { return m_segSplit; }
    // The parts met that would give a part row but have no part number, each counted once. Rows
    // are keyed by part number, so such parts would all fall into one row: the tables that list
    // part rows refuse while there is any (UnnumberedPartsText).
    int UnnumberedParts() const { return m_unnumbered; }
    // The numbers held by parts of different size: rows are keyed by number, so such parts would
    // be merged into one row of the first one's size. The tables that list part rows refuse while
    // there is any (PartTablesRefusal).
    const CPartNoClashes& NoClashes() const { return m_clashes; }
    // The parts met whose material letter names no grade: the tables count them as Q345 and say so.
    const CUnknownGrades& UnknownGrades() const { return m_unknownGrades; }
    // The double-nut bolts whose weight the bolt library lacks (no row at the length they are
    // weighed at, or no double-nut weight in it), by size ("6.8M20X60"), each once in the order
    // met: the bolt tables count them at 0 kg and say so (UnweighedBoltsText).
    const std::vector<CString>& UnweighedDoubleNutBolts() const { return m_unweighed; }
    // The bolts (by size, each once) the bolt library has no row for: they weigh 0 kg and have no
    // grip range; the bolt tables say so (UnweighedBoltsText).
    const std::vector<CString>& UnknownBoltSizes() const { return m_unknownBolts; }
    // The angle rows whose size the angle library lacks ("115(L100*10)"): they weigh 0 kg; the part
    // tables say so (UnweighedPartsText).
    const std::vector<CString>& UnweighedParts() const { return m_unweighedParts; }
    CTower& Tower() const { return m_tower; }

private:
    using ModuleList = std::vector<int32_t>;

    void SumNodeParts();
    void SumJgParts();
    void SumSupplementParts();
    void AddRodRow(CRodPart* rod, int32_t segNo, const ModuleList& modules);
    void AddJgRow(CJgPart* jg, int32_t segNo, const ModuleList& modules);
    void AddHuoQuJgRow(CHuoQuJgPart* bent, int32_t segNo, const ModuleList& modules);
    void AddPlankRow(CPlankPart* plate, int32_t segNo, const ModuleList& modules);
    void AddAttachedPlanks(CJgPart* jg, int32_t segNo, const ModuleList& modules);
    void AddPartBolts(CLsRefList* refs, int32_t segNo, const ModuleList& modules);
    void AddBolt(CLsPart& bolt, int32_t segNo, int32_t moduleNo);
    void AddWashers(CLsPart& bolt, int32_t segNo, int32_t moduleNo);
    // The row of the part number, when it exists: its count grows by the factor and it takes the
    // part's notes when it has none; the module piece lists grow too. Null when there is no row.
    CPartSumRec* MergeIntoRow(const char* partNo, int32_t factor, const char* notes, const ModuleList& modules);
    CPartSumRec& NewRow(const char* partNo, uint8_t kind, int32_t factor, int32_t segNo, const ModuleList& modules);
    void AddModulePartNum(const ModuleList& modules, int32_t serial, int32_t count);
    // Counts a part met for the first time that has no number.
    void NoteNumber(const char* partNo);
    // A part is one piece however many ways the walk reaches it (a plate named by two nodes, a
    // joint angle that is a member too). False the first time; later true, with fresh holding
    // the modules not credited yet, which the part's row then counts in.
    bool MetBefore(const void* part, const ModuleList& modules, ModuleList& fresh);
    void CreditModules(const char* partNo, const ModuleList& fresh, int32_t factor);
    // The modules (in the tower's order) that hold the part under the leg word (0: its own).
    ModuleList ModulesOf(CPart* part, uint32_t legWord);
    static CString ModuleText(const ModuleList& modules);
    void ReindexParts();

    CTower& m_tower;
    CNumberedAngles m_numbered; // the angle whose length and holes a number's row gives
    bool m_segSplit = false;
    int m_unnumbered = 0;
    std::vector<CPartSumRec> m_parts;
    std::vector<CLsSumRec> m_ls;
    std::vector<CModuleSumRec> m_modules;
    std::unordered_map<std::string, size_t> m_partIndex; // upper-cased part number -> row
    // A bolt row's key (kind 0: module, segment, grade, diameter, valid length, step-bolt flag) or
    // a washer row's (kind 1: module, segment, diameter, thickness in `length`, grade 0, flag 0).
    // Step bolts are rows of their own, whatever plain bolts of their size there are.
    struct LsRowKey {
        int32_t kind, moduleNo, segNo, grade, diameter, length, footNail;
        bool operator==(const LsRowKey&) const = default;
    };
    struct LsRowKeyHash {
        size_t operator()(const LsRowKey& k) const noexcept;
    };
    // The index of the upper-cased grade among those met (the key's grade).
    int32_t GradeIndex(const CString& grade);
    std::unordered_map<LsRowKey, size_t, LsRowKeyHash> m_lsIndex; // bolt or washer row key -> row
    std::vector<std::string> m_grades;
    std::unordered_map<int32_t, size_t> m_moduleIndex; // module number -> entry
    std::vector<std::unordered_map<int32_t, size_t>> m_moduleItemIndex; // per entry: serial -> item
    std::unordered_map<int32_t, CString> m_moduleNames; // the tower's modules by number
    std::vector<CTowerModule*> m_towerModules; // the tower's modules in list order
    std::unordered_set<const CPlankPart*> m_plankPath; // plates being added, against attach cycles
    std::unordered_map<const void*, ModuleList> m_credited; // parts met, with their modules
    std::unordered_set<uint64_t> m_boltModules; // bolt handle and module counted
    std::vector<CString> m_unweighed;
    std::unordered_set<std::string> m_unweighedKeys;
    std::vector<CString> m_unknownBolts;
    std::vector<CString> m_unweighedParts;
    CPartNoClashes m_clashes;
    CUnknownGrades m_unknownGrades;
};

// The refusal of a part table while parts have no number: the numbering command's message and how
// many parts lack one. Empty when every part has its number.
CString UnnumberedPartsText(const CMatSummary& summary);
// The refusal of a table of part rows: the unnumbered parts' (UnnumberedPartsText), else the numbers
// that stand for parts of different size, named. Empty when the rows can be written.
CString PartTablesRefusal(const CMatSummary& summary);
// The warning of the bolt tables when double-nut bolts have no weight in the bolt library: which
// sizes, and that they count 0 kg. Empty when every double-nut bolt is weighed.
CString UnweighedBoltsText(const CMatSummary& summary);
// The warning of the part tables when angles have no weight in the angle library: which part
// numbers and sizes, and that they count 0 kg. Empty when every angle is weighed.
CString UnweighedPartsText(const CMatSummary& summary);

// The material names the tables write: SteelGradeOf's name.
const char* MaterialName(char letter);
// The open/close text of an angle row: "开角%.1f°" or "合角%.1f°" when the legs are more than 2°
// from square, else empty; empty for other kinds.
CString OpenCloseText(const CPartSumRec& row);
