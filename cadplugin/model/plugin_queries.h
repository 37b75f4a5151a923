// The model queries only the plug-in has: the leg an angle's bolts lie on, sorting size texts,
// the box of a node list, finding a part by its number, the parts of a module, the used numbers
// of a number pool and the model's segment numbers. None changes the model; walks of the tower's
// lists leave their cursors where the walk ended.
#pragma once

#include "geometry/entities/scope.h"
#include "model/base/handlelist.h"
#include "platform/text.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct CJgPart;
struct CNode;
struct CNoPool;
struct CPart;
struct CTowerModule;
class CTower;

// 1 when the angle's bolts count as lying on its X leg. mainWing is the angle's main-leg setting:
// 0 Y leg, 1 X leg, 2 (a new angle's) decided by the bolts, the X leg only with more of them.
// A reference without a bolt throws CPtrException.
int IsLsMainOnXWing(CJgPart& jg, int32_t mainWing = 2);

// Sorts size texts ascending by their numbers once "L", "M", "-" and "_" are removed: flag 1 two
// numbers ("63X5", "20X60"), flag 0 one. A bubble sort: equal entries keep their order; index
// (when given) receives the permutation. A text without a number compares as 0.
void SortGuiGeStrArray(std::vector<CString>& texts, int flag, std::vector<int>* index = nullptr);

// The box of the nodes' positions, from minimum 100000 and maximum -100000 on each axis (an empty
// list leaves that inverted box).
void GetNodeListScope(CHandleList<CNode*>& nodes, SCOPE_STRU& scope);

// The angle that stands for the number (of the angles holding it by AngleNumber, the one
// CNumberedAngles gives, so that a drawing and its card show the length the tables give), else the
// first bent angle (by its first segment), else plate whose part number equals the text regardless
// of case; null when none. count, when given, receives the number of matches in the list of the
// match.
CPart* FindPartByNo(CTower& tower, const char* partNo, int* count = nullptr);
// The number an angle of the angle list is drawn and found by: none for a bent angle's segment or
// a split angle, nor for a combined angle's unused slot; a combined member's angles have theirs.
const char* AngleNumber(CJgPart& jg);

// FindPartByNo for many numbers: the tower's parts indexed by number once, for a run that draws
// part after part and changes no part or number meanwhile.
class CPartNoIndex {
public:
    struct Entry {
        CPart* first = nullptr;
        int count = 0;
    };
    explicit CPartNoIndex(CTower& tower);
    CPart* Find(const char* partNo, int* count = nullptr) const;

private:
    std::unordered_map<std::string, Entry> m_lists[3]; // angles, bent angles, plates
};

// Appends the nodes and angles of the tower that belong to the module: leg members ("L" layers)
// by the leg mask of their quadrant (the tower's active leg with activeLegs set, else the
// module's own leg set), others by the module's body number.
void GetLegPartSet(CTower& tower, CTowerModule& module, CHandleList<CNode*>& nodes, CHandleList<CJgPart*>& angles,
                   bool activeLegs);

// Walks of the numbers in use, in pool order; 0 at the end.
int32_t GetFirstUsedNo(CNoPool& pool);
int32_t GetNextUsedNo(CNoPool& pool);
int32_t GetUsedNoCount(CNoPool& pool);

// The distinct segment numbers of the angles and the node records, ascending; the count returned.
int GetSegINoArray(CTower& tower, std::vector<int32_t>& out);

// True when some angle or plate of the model stands in a segment other than 0: a model whose
// parts were never given segment numbers has every part in segment 0.
bool ModelHasSegments(CTower& tower);

// What the user is told when the model has no segments: no model imported, or how its parts get
// their segment and part numbers.
CString NoSegmentsMessage(CTower& tower);
// What the user is told when segment seg holds no part (for a model without segments, the above).
CString EmptySegmentMessage(CTower& tower, int seg);
// What a segment drawing, the angle part drawings and the plate part drawings tell a segment that
// holds parts but no angle, or no plate (otherwise the above).
CString NoAnglesMessage(CTower& tower, int seg);
CString NoAngleMapsMessage(CTower& tower, int seg);
CString NoPlatesMessage(CTower& tower, int seg);
