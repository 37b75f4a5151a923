// CNode: a point of the tower model with its attach type, mirror nodes, member groups and short angles.
#pragma once

#include "geometry/entities/point3d.h"
#include "model/base/handlelist.h"
#include "model/parts/part.h"

#include <cstdint>

class CArchive; // record of the model file
struct CRodPart;
struct CJgPart;

// One member group of a node ("构件组"): what is designed at the node for one set of body and leg
// numbers. The first record is embedded in the node; further ones are chained and owned by it.
struct CNodeLinkRec {
    uint32_t jointHandle = 0; // joint designed at the node ("接头")
    uint32_t footHandle = 0; // foot plate ("塔脚")
    uint32_t plankHandle[3] = {}; // node plates of the group
    uint32_t cfgWord = 0; // "组配材号": the body and leg numbers the group serves
    int32_t segNo = 0; // segment number ("分段号"), never negative in files
    CNodeLinkRec* next = nullptr;
};

// Attach types ("依附类型"), the position rule of a node.
enum : int16_t {
    NODE_ATTACH_NONE = 0, // " 0-坐标无任何依赖的节点"
    NODE_ATTACH_X_ON_LINE = 1, // " 1-角钢上X坐标值不变点"
    NODE_ATTACH_Y_ON_LINE = 2, // " 2-角钢上Y坐标值不变点"
    NODE_ATTACH_Z_ON_LINE = 3, // " 3-角钢上Z坐标值不变点"
    NODE_ATTACH_CROSS = 4, // " 4-两角钢交叉交点"
    NODE_ATTACH_SCALE = 5, // " 5-角钢上的比例等分点"
    NODE_ATTACH_SAME_Z = 6, // " 6-沿角钢与某节点等高的节点"
    NODE_ATTACH_OFFSET = 7, // " 7-沿角钢自某节点的偏移点"
    NODE_ATTACH_VERT_OFFSET = 8, // " 8-沿角钢自某节点的垂直偏移点"
    NODE_ATTACH_PLANE_XY = 9, // " 9-基准面上XY坐标值不变点"
    NODE_ATTACH_PLANE_YZ = 10, // "10-基准面上YZ坐标值不变点"
    NODE_ATTACH_PLANE_XZ = 11, // "11-基准面上XZ坐标值不变点"
};

// The texts of the attach types as the property page lists them; null outside 0 to 11.
const char* NodeAttachTypeText(int type);

// The CPart word reserved0 is the mark that the node's position is already calculated.
struct CNode : CPart {
    CHandleList<uint32_t>* shortJgList; // handles of the short angles attached here ("附加短角钢");
                                        // null until the first is appended
    f3dPoint pos; // position ("准线坐标")
    int32_t skipSegCheck; // 1: left out of the segment-number check
    uint32_t fatherNodeHandle; // "父节点": the node this one was mirrored from
    uint32_t fatherJgHandle; // "父角钢": the rod the node lies on
    uint32_t mirYHandle; // mirror type 1 (x negated)
    uint32_t mirXHandle; // mirror type 2 (y negated)
    uint32_t mirZHandle; // mirror type 3 (x and y negated)
    CNodeLinkRec linkRec; // first member group; the rest chain from linkRec.next
    int32_t nodeNo; // node number ("编号"), also the point number carried over
                    // from stress-analysis data (CTower::FromNodePointI)
    int32_t wingXOffsetStyle; // datum point gauge on the X leg: 0 g .. 3 g3, 4 custom
    int32_t wingYOffsetStyle;
    double wingXOffsetDist; // custom distance of style 4
    double wingYOffsetDist;
    int16_t attachType; // NODE_ATTACH_*
    double attachScale; // "比例点所占比例" (type 5)
    double attachOffset; // "偏移点偏移距离" (types 7 and 8)
    uint32_t datumPlaneHandle; // "基准面" (types 9 to 11)
    uint32_t attachNode[2]; // "依附节点" 1 and 2
    uint32_t attachJg[2]; // "依附角钢" 1 and 2

    CNode();
    ~CNode();
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;

    // Copies every field of the other node, handle included, but keeps this node's own list
    // object: the member groups are copied as new records, the short-angle handles one by one.
    CNode& CopyFrom(const CNode& other);

    int GetShortJgCount() const;
    // Appends a short-angle handle (no duplicate test), making the list at the first; handles up
    // to 0x20 are refused with 0.
    int AppendShortJg(uint32_t handle);
    // Removes the first entry with the handle (0 when none) and deletes that rod from the tower;
    // returns the tower's result.
    int DeleteShortJg(uint32_t handle);
    // Walk the short angles resolved through the tower; handles that no longer resolve are
    // dropped from the list on the way. Null at the end.
    CRodPart* GetFirstShortJg();
    CRodPart* GetNextShortJg();

    // The first member group serving the active module's body; the embedded one when none does.
    CNodeLinkRec* GetCurModuleRec();
    // The first member group whose word holds NumToBit(n); null when none.
    CNodeLinkRec* GetModuleRec(int32_t n);
    // GetModuleRec(n), or a new group for n appended at the end of the chain.
    CNodeLinkRec* AppendModuleRec(int32_t n);
    // Number of member groups, the embedded one included.
    int32_t GetModuleRecCount() const;

    // Position by attach type (node_position.cpp).
    // Recomputes pos from the attach type after bringing the nodes it uses up to date: 1 done
    // (types 0 to 11), 0 when already marked calculated (reserved0), without a father angle, for
    // an unknown type or when the node's attach chain leads back to it (reported, pos unchanged).
    // Throws a CString for a lost attach node or angle and for geometry without a position.
    int CalPosition();

    // Datum points on an angle (jgpart_datumpoint.cpp).
    // The node's datum point on the angle (the father rod when null) with the leg distances of
    // the angle's end record at an end node, else of the node; the origin without an angle.
    f3dPoint GetDatumPosOnJg(CJgPart* jg = nullptr) const;
    // Attach type 4 only: the crossing of the two attach angles' working-leg gauge lines into
    // out and 1; 0 for other types or when an attach angle is missing (out untouched).
    int CalCrossJgPos(f3dPoint& out) const;

    // Mirror partners (mirror_node.cpp). The partner of mirror type 1, 2 or 3: the node itself
    // when it lies on the mirror plane, else the stored one, else the node at the mirrored
    // position; null when none.
    CNode* GetMirNode(int mirType);
    // A source node (no father node) makes its three partners take its properties over (mode 1)
    // or turns their offsets once (mode 2, when a stored partner exists).
    void SyncMirProp(int mode);
    // Mode 1: the node or angle with the handle takes its properties over from its source;
    // mode 2: the offsets of this node's mirror nodes change sign.
    void SyncMirPropTo(uint32_t h, int mode, int mirType);
    // The offsets of this node's mirror nodes change sign, each node once.
    void TurnMirOffsets();
    // A mirror copy takes its data over from its father node and recomputes its position.
    void CopyMirProp(int mirType);

    // Design links (node_design.cpp).
    // Layer, attach data, segment number and configuration words from another node; then
    // UpdateShortJgCfg, whose result it returns.
    int CopyProperty(const CNode& other);
    // Deletes the joint parts designed here and the attached short angles, and forgets the
    // joint, foot and plates of every member group.
    void ClearDesignResults();
    // Spreads the node's and its member groups' configuration words to the linked parts.
    int UpdateShortJgCfg();

    // Data check: 0, or a negative code whose report line NodeCheckMessage gives.
    int CheckData() const;

    // Model-file record (node_record.cpp): storing writes the current layout; loading reads the
    // layout of the file's version and, when the record is cut short or damaged, throws
    // CArchiveException with the node left as it was.
    void Serialize(CArchive& ar);

private:
    void FreeLinkChain();
    CRodPart* ResolveShortJg(uint32_t* entry);
};

// The report line of a node data-check code ("0X%X节点...数据有误!\n" with the handle); "" for 0.
CString NodeCheckMessage(int code, uint32_t handle);
