// The bills of material of one tower segment: part rows (angles, bent angles, plates,
// supplementary parts) and fastener rows (bolts, step bolts, washers), gathered from the model
// loaded into the plug-in, and the two commands that draw them as tables.
#pragma once

#include "geometry/entities/scope.h"
#include "model/tower/numbered_angles.h"
#include "platform/text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CTower;
class CLsRefList;
class fPtList;
struct CJgPart;
struct CPlankPart;
struct CRodPart;
struct CNodeLinkRec;

struct CPartBomRecord {
    int32_t count = 0;
    double length = 0.0;
    double unitWeight = 0.0;
    double totalWeight = 0.0;
    char partNo[16] = {};
    char size[24] = {};
    char notes[104] = {};

    void SetLength(double value) { length = value < 0 ? 0.0 : value; }
    // A negative weight is refused; the total follows.
    void SetUnitWeight(double value);
    void AddPieces(int32_t n);
    // Appends a mark, as far as the notes field holds it.
    void AppendNote(const char* text);
};

struct CFastenerBomRecord {
    int32_t count = 0;
    double unitWeight = 0.0;
    double totalWeight = 0.0;
    char size[24] = {};
    char notes[104] = {};
    void AddPieces(int32_t n);
    // One piece of its own weight (a bolt weighed by BoltPieceWeight: a double-nut one differs).
    void AddPiece(double weight);
};

// Copies text into a fixed field, cut at a character boundary.
void CopyField(char* field, size_t room, const char* text);

// The axis-aligned box of the points of the list; an empty box for an empty list.
SCOPE_STRU GetPartMapScope(fPtList& points);

class CSegmentBom {
public:
    explicit CSegmentBom(CTower& tower) : m_tower(tower) {}
    virtual ~CSegmentBom() = default;
    // 1 built; 0 for a segment number below 1 (its message shown) or when the model raised an
    // error (shown).
    int Build(int32_t segNo);

    int GetPartCount() const { return static_cast<int>(m_parts.size()); }
    const CPartBomRecord* GetPart(int i) const;
    int GetBoltCount() const { return static_cast<int>(m_bolts.size()); }
    const CFastenerBomRecord* GetBolt(int i) const;
    int GetNailCount() const { return static_cast<int>(m_nails.size()); }
    const CFastenerBomRecord* GetNail(int i) const;
    int GetPadCount() const { return static_cast<int>(m_pads.size()); }
    const CFastenerBomRecord* GetPad(int i) const;

private:
    // The distinct texts of one kind in order of meeting; a key set for the lookups.
    struct SizeList {
        std::vector<CString> texts;
        std::vector<double> weights; // one piece, parallel to texts
        std::unordered_set<std::string> keys;
        bool Add(const CString& text, double weight);
    };
    void Collect();
    std::vector<CPlankPart*> SegmentPadPlates() const;
    void CollectAngle(CJgPart& jg);
    void CollectPlate(CPlankPart& plate);
    void CollectBolts(CLsRefList* refs);
    void CollectNodeRecord(const CNodeLinkRec& rec);
    void RegisterPart(const char* partNo, const CString& size);
    void MakeRecords();
    void Count();
    void CountAngle(CRodPart& rod);
    void CountPlate(CPlankPart& plate);
    void CountBolts(CLsRefList* refs);
    void CountNodeRecord(const CNodeLinkRec& rec);
    CPartBomRecord* PartRecord(const char* partNo);
    bool InSegment(const struct CNode& node) const;

    CTower& m_tower;
    // The angle whose length a number's row gives, indexed when the first angle is met.
    std::optional<CNumberedAngles> m_numbered;
    int32_t m_segNo = 0;
    std::vector<CString> m_partNos;
    std::vector<CString> m_partSizes;
    std::unordered_map<std::string, size_t> m_partKeys; // upper-cased number -> registered index
    SizeList m_boltSizes, m_nailSizes, m_padSizes;
    std::vector<CPartBomRecord> m_parts;
    std::vector<CFastenerBomRecord> m_bolts, m_nails, m_pads;
    std::unordered_map<std::string, size_t> m_partIndex, m_boltIndex, m_nailIndex, m_padIndex;
    // Parts met by a pass: each is one piece however many ways the walk reaches it, and a plate
    // attached back to itself ends the walk.
    std::unordered_set<const void*> m_seen;
    // Bolts counted: a bolt through several parts, or named by several references, is one bolt.
    std::unordered_set<const void*> m_boltsCounted;
    // The segment each bolt is counted in by the material summary (SumTaMat), which the program's
    // bolt table agrees with: a bolt joining parts of two segments is in that segment's bill only.
    // Empty when the summary cannot be made (no segments or modules): then every bolt met counts.
    std::unordered_map<const void*, int32_t> m_boltSegment;
    bool OtherSegmentsBolt(const void* bolt) const;
};

// The size texts of the tables; a plate's width is the one every document gives (PlateSize).
CString AngleSizeText(const CRodPart& rod);
CString PlateSizeText(CPlankPart& plate);
// A pad plate hangs on no part of its own: it is in the segment the model gives it (that of the
// parts its bolts pass), where the part drawings and the structure drawings take it, whatever part
// of which segment the bills or the material summary meet it through.
bool IsPadPlate(const CPlankPart& plate);

// A block name made of a size text: any character but letters, digits, '_' and '-' becomes '_'.
CString SafeBlockName(const char* text);

// Commands: the part list and the bolt list of the current segment.
void PartBOM();
void BoltPadBOM();
