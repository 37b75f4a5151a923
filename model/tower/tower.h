// CTower: the one tower model, owning every node, part, datum item and calculation module in its lists.
#pragma once

#include "geometry/entities/point3d.h"
#include "geometry/entities/scope.h"
#include "geometry/entities/ucs.h"
#include "model/tower/condition_filter.h"
#include "model/parts/datum/datumitems.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/angle/groupjg.h"
#include "model/base/handlelist.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/joint/joint.h"
#include "model/parts/bolt/lspart.h"
#include "model/base/membuffer.h"
#include "model/parts/node/node.h"
#include "model/base/nopool.h"
#include "model/parts/part.h"
#include "model/parts/plate/plankpart.h"
#include "model/parts/joint/supplementpart.h"
#include "model/tower/towermodule.h"
#include "model/parts/joint/weldpart.h"

#include <cstdint>
#include <unordered_map>
#include <vector> // deletion queries

class IHandleSession;
struct TOWER_SEG_OPENING; // model/body_gen.h

// Objects refer to each other by handle and are found through the tower. Every list links the
// tower's modified flag and handle counter (and, in client mode, the collaboration session), so
// adding with `Add` hands out handles and marks the model modified. Each list keeps an index by
// handle, so lookups by handle do not walk the lists and never move their cursors.
//
// Model objects find "the tower" through CTower::GetCurTower(): the program's one instance, or in
// tests the tower made last.
class CTower {
public:
    // Tower coordinate system used by the view.
    f3dPoint m_towerAxisX;
    f3dPoint m_towerAxisY;
    f3dPoint m_towerAxisZ;
    f3dPoint m_towerOrigin;
    // The fourteen model lists.
    CHandleList<CDatumPoint> DatumPoint;
    CHandleList<CDatumLine> DatumLine;
    CHandleList<CDatumPlane> DatumPlane;
    CHandleList<CNode> Node;
    CHandleList<CLsPart> Ls;
    CHandleList<CJgPart> Jg; // single angles, sub-angles and bent-angle segments too
    CHandleList<CGroupJgPart> GroupJg;
    CHandleList<CHuoQuJgPart> HuoQuJg;
    CHandleList<CPlankPart> Plank;
    CHandleList<CJoint> Joint;
    CHandleList<CFootPlank> Foot;
    CHandleList<CTowerModule> Module;
    CHandleList<CSupplementPart> SupplementPart;
    CHandleList<CWeldPart> WeldPart;
    // Version text of the model file being read or written; every version gate compares with it.
    char m_sVersion[20];
    // Number pools of modules and datum items.
    CNoPoolList NoPool;
    // Rods and nodes shown in the current view; rebuilt by the views, never stored.
    CHandleList<CPart*> DispPartSet;
    CHandleList<CNode*> DispNodeSet;
    // The part open in the single-part editor, or null.
    CPart* m_pEditPart;
    uint32_t m_hActiveModule;
    int16_t m_arrActiveQuadLegNo[4]; // active leg number of quadrants 1 to 4
    uint32_t m_dwUsedLegWord; // leg numbers in use
    UCS_STRU m_partEditorAcs; // assembly system of the part editor
    UCS_STRU m_partEditorViewUcs; // display system of the part editor
    UCS_STRU m_partEditorWorkUcs; // work system of the part editor: where its dialogs take coordinates
    uint32_t m_dwHandleCounter; // next handle in standalone mode
    int32_t m_bModified; // changed since last read or written
    int16_t m_nStoredA; // stored in the model body; no other use
    uint16_t m_nSegNum; // current segment number ("请输入当前分段号")
    double m_fMaxJgLength; // largest angle length in millimetres
    uint32_t m_dwHeaderValue; // stored in the file header
    // The texts of the tower: 50 bytes of code page 936 in the file, with room here for the UTF-8
    // form of a full field (24 Chinese characters take 48 bytes there and 72 here).
    char m_sPrjName[TextFieldRoom(kTowerTextWidth)]; // "工程名称"
    char m_sTaType[TextFieldRoom(kTowerTextWidth)]; // "塔型"
    char m_sTaAlias[TextFieldRoom(kTowerTextWidth)]; // "代号"
    char m_sTaStampNo[TextFieldRoom(kTowerTextWidth)]; // "钢印号"
    char m_sImportText[TextFieldRoom(kTowerTextWidth)]; // filled only by the stress-analysis import
    int32_t m_nTaNum; // "基数": towers of this type
    CMemBuffer m_exchangeBuffer; // model data exchanged with the collaboration server

    // Builds every member, makes this the current tower when there is none, then runs Init.
    CTower();
    virtual ~CTower();
    CTower(const CTower&) = delete;
    CTower& operator=(const CTower&) = delete;

    // The tower that model objects resolve handles through; null when none exists.
    static CTower* GetCurTower();
    // Makes another tower current (null: none) and returns the previous one. The file version
    // text of the version gates follows the current tower.
    static CTower* SetCurTower(CTower* tower);
    // GetActiveLegWord of the current tower; 1 without a tower. Constructors of model objects
    // take their leg word from it.
    static uint32_t ActiveLegWord(int32_t quad);

    // Defaults of a new model: tower system, counters, texts and the first calculation module
    // "呼高1". Neither empties the lists nor resets pools, view sets, editor systems or the header value.
    void Init();
    // Deletes every element of every list, empties the module number pool and resets the counter.
    void Empty();

    // Exchanges the model with another tower: the fourteen lists and the number pools (with
    // their indexes, cursors and cursor stacks), the version text, the header and settings fields
    // a model file holds (header value, the four texts, tower count, angle length limit, leg
    // word, stored word, segment number), the active module and legs, the handle counter and
    // the modified flag. Each tower keeps its own links, tower system, editor systems,
    // exchange buffer and import text; objects that marked the other tower's flag mark this
    // one's. The view sets and the part under edit point into the lists: both towers forget
    // them. Objects refer to each other by pointers into the lists, which stay valid.
    void SwapModel(CTower& other) noexcept;

    void SetModified(int32_t modified = 1) { m_bModified = modified; }
    int32_t IsModified() const { return m_bModified; }

    // The next handle: standalone the counter, post-incremented; in client mode one from the
    // collaboration server (throws the CString "服务器已关闭！" when it cannot be reached).
    uint32_t GetNewHandle();
    // The session the lists are linked to in client mode; null standalone.
    IHandleSession* GetSession() const { return m_session; }

    // Lookups; none of them moves a list's cursor unless said.
    // Any node, part or datum item with the handle (not calculation modules), searching datum
    // points, datum lines, datum planes, angles, bent angles, combined angles, nodes, plates,
    // joints, foot plates, bolts, supplementary parts, welded assemblies in this order.
    CPart* FromHandle(uint32_t h);
    // The angle, bent angle or combined angle with the handle, searched in that order.
    CRodPart* FromRodHandle(uint32_t h);
    // The first node whose point number is n; the node list's cursor is left on it (or on the
    // last node).
    CNode* FromNodePointI(int32_t n);
    // Widens the caller's box by every node position.
    void GetNodeScope(SCOPE_STRU& scope);
    // The bent angle, angle (neither split, hidden nor a hidden sub-angle), plate or
    // supplementary part whose part number equals the text regardless of case; the lists'
    // cursors are left on the part found.
    CPart* FromPartNo(const char* partNo);

    // Condition filters (condition_filter.cpp): empty the list and fill it, in list order, with
    // the angles (a sub-angle brings its combined angle, once) or the nodes that meet the
    // condition; 1 when every element was evaluated, 0 for a wrong kind keyword or a keyword
    // outside the table (what was added stays). Neither list's cursor moves.
    int FilterJgByCondition(CHandleList<CPart*>& out, const CondTokens& tokens);
    int FilterNodeByCondition(CHandleList<CNode*>& out, const CondTokens& tokens);

    // The active calculation module, or null.
    CTowerModule* GetActiveModule();
    // quad 1 to 4: the bit of the active module's leg in that quadrant; otherwise the bit of its
    // body number; 1 without an active module.
    uint32_t GetActiveLegWord(int32_t quad);

    // Removes a rod from its list: a bent angle from the bent angles, a combined angle from the
    // combined angles, any other angle from the angles. In client mode only when the user owns
    // it. 0 when no rod has the handle; 1 otherwise, with the tower marked modified.
    int DelHuoQuJgOfRod(uint32_t h);

    // ---- Handles and deletion with dependants (tower_delete*.cpp) ----------------------------
    // counter := (largest of the counter and every handle in the lists, compared as int32) + 1.
    void RecalHandleCounter();
    // Renames a handle in every object and every link that may hold it (own handles through the
    // lists, so lookups stay right).
    void ReplaceHandleRef(uint32_t oldHandle, uint32_t newHandle);
    // Everything that depends on the angle or combined angle h, not h itself; the count deleted.
    int DelJgPart(uint32_t h);
    // Everything that depends on the node h and its design objects, not the node itself.
    int DelNode(uint32_t h);
    // The rod itself (an angle with its dependants, a bent or a combined angle): 1, or 0 when
    // no rod has the handle.
    int DelRodPart(uint32_t h);
    // The bolt, every reference to it (plates are marked for redesign) and its pad plate; the
    // number of angles and plates that lost a reference, 0 when there is no such bolt.
    int DelLsPart(uint32_t h);
    // The plate h with its attached plates and bolts; a split angle at a crossing datum node
    // is restored. The plate list's result (1 or 0).
    int DelPart(uint32_t h);
    // The joint with its plates, splice angles and their bolts; 1, or 0 when there is none.
    int DelJoint(uint32_t h);
    // The foot plate with its plates; 1, or 0 when there is none.
    int DelFootPlank(uint32_t h);
    // The parts that reference bolt h, plates first, then angles, in list order. A reference to
    // a non-counted-hole bolt loses its counting flag, and of the references to h that carry it
    // only the first keeps it. Returns how many carried it (-1 without such a bolt); the
    // handles of those parts and of all referencing parts go to the vectors given.
    int FindLsRelaParts(uint32_t h, std::vector<uint32_t>* datumParts = nullptr,
                        std::vector<uint32_t>* allParts = nullptr, int32_t* partCount = nullptr);
    // The references to every bolt with the part that holds each, plates first, then angles, in list
    // order, found in one walk of all of them (FindLsRelaParts walks them all for one bolt); the walk
    // takes the counting flag off every reference to a non-counted-hole bolt as FindLsRelaParts does.
    using LsRelaPartsMap = std::unordered_map<uint32_t, std::vector<std::pair<uint32_t, CLsRef*>>>;
    LsRelaPartsMap MapLsRelaParts();
    // FindLsRelaParts for bolt h through the map of the tower's references made before.
    int FindLsRelaParts(uint32_t h, LsRelaPartsMap& map, std::vector<uint32_t>* datumParts,
                        std::vector<uint32_t>* allParts, int32_t* partCount = nullptr);

    // ---- Calculation modules and post-load fix-ups (tower_modules*.cpp) ----------------------
    // Sets the used-leg word to the leg numbers that some angle or node uses; returns how many.
    int32_t CalUsedLegWord();
    // Short angles and joint angles take their node's leg word and segment number; joints the
    // leg word of their member group. Run after a load and by part numbering.
    void SyncLegWordFromNodes();
    // Plates take the leg word and segment number of what they hang on (member groups, angles,
    // combined angles, plates, pad plates of bolts). Run after SyncLegWordFromNodes.
    void RelinkHandleRefs();

    // Tower body generation for File New (body_gen.cpp): corner nodes and main angles of the four
    // quadrants with their mirror links and leg normals, made with Add on the emptied tower.
    void GenStraightBody(double topOpening, double bottomOpening, double height);
    void GenSlopeBody(double topOpening, double bottomOpening, double slopeOpening, double slopeZ, double height);
    // Rows from the top; row count - 1 segments (nothing below 2 rows). Returns 1.
    int GenBodyBySegments(const TOWER_SEG_OPENING* rows, int rowCount);

private:
    void LinkLists();

    IHandleSession* m_session = nullptr;
};

// Splits a full path into its folder with the trailing separator, its file name without extension
// and its extension with the dot; a null output is skipped.
void SplitFilePath(const char* path, CString* folder, CString* name, CString* ext);
