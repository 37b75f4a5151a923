// CPemraImport: the Pemra node/member file and member information file, and the tower built from them.
#pragma once

#include "geometry/entities/point3d.h"
#include "platform/text.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CProgressScope;
class CTower;
class CPemraNodeGrid;
struct CJgEndLinkPara;
struct CJgPart;
struct CNode;

// One segment line: s1 lowest first-class node of a leg, s3 and s4 the highest first- and
// second-class node numbers of the segment, s5 the body code of a leg in its last digit.
struct PEMRA_SEG_STRU {
    int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0;
};

struct PEMRA_LEG_STRU {
    int16_t legNo = 0; // 1 for the first leg row, then counting up
    int16_t bodyCode = 0; // s5 modulo 10
};

struct PEMRA_NODE_STRU {
    int32_t number = 0;
    int32_t attachType = 0; // 0 given; 1, 2, 3 one coordinate given (X, Y, Z); 5 division point
    int32_t attachNode1 = 0;
    int32_t attachNode2 = 0;
    double ratio = 0; // division parameter of attach type 5
    int32_t symmetry = 0;
    f3dPoint pos; // millimetres
    int32_t partner2 = 0; // image under mirror type 2
    int32_t partner1 = 0;
    int32_t partner3 = 0;
    uint32_t hNode = 0; // the tower node made from the record
    int32_t primary = 0; // 1 read from the file, 0 an image
    int32_t source = 0; // an image's source number
};

struct PEMRA_JG_STRU {
    int32_t number = 0; // 10 times the member line's place; an image's by CalMirQuadNo
    int32_t start = 0;
    int32_t end = 0;
    int32_t symmetry = 0;
    int32_t type = 0; // auxiliary members 5
    double width = 0;
    double thick = 0;
    char material = 0;
    double info1 = 0;
    int32_t info2 = 0;
    int32_t boltCount = 0;
    bool hasInfo = false; // a row of the information file gave its size
    uint32_t hJg = 0;
    int32_t primary = 0;
    int32_t source = 0;
};

// What the import asks of the main view besides the display entities (which reach the display
// through the model's view-entity sink).
class IPemraView {
public:
    virtual ~IPemraView() = default;
    // The view's command lock; false (its busy message shown) when another command holds it.
    virtual bool BeginFuncCommand() = 0;
    virtual void EndFuncCommand() = 0;
    virtual void ZoomAll(double fill) = 0;
    virtual void DisplayFrontView() = 0;
};

// The two file kinds' line lengths: a line longer than its buffer is read on as the next line.
inline constexpr size_t kPemraDatLineBuffer = 100;
inline constexpr size_t kPemraIfoLineBuffer = 200;

class CPemraImport {
public:
    CPemraImport();
    virtual ~CPemraImport();
    CPemraImport(const CPemraImport&) = delete;
    CPemraImport& operator=(const CPemraImport&) = delete;

    // Frees the segment records; the node and member records stay.
    void Clear();

    // The node and member file into the segment records, the leg list and the record arrays.
    // A data error is shown and gives false; a file that cannot be opened throws the text
    // "打不开指定文件".
    bool ReadNodeJgFile(const std::filesystem::path& path, CProgressScope* progress);
    // The member information file into the member records; its failures are shown and end the
    // reading of this file only. Nothing without member records. False when the file could not
    // be opened.
    bool ReadJgInfoFile(const std::filesystem::path& path, CProgressScope* progress);

    // The first record (array order) with the number, or the first member joining a and b in
    // either direction; null when none. Both answer from an index, not a scan.
    PEMRA_NODE_STRU* FindNode(int32_t number);
    PEMRA_JG_STRU* FindMember(int32_t a, int32_t b);
    // The record and its images for its symmetry code into out (the record first); returns how
    // many. A data error throws the text to show.
    int MirrorNodes(PEMRA_NODE_STRU node, PEMRA_NODE_STRU out[4]);
    int MirrorMembers(PEMRA_JG_STRU member, PEMRA_JG_STRU out[4]);

    // Builds the tower from the two files (the information file beside the node file, same
    // base name, ".ifo"). view may be null (no lock, no display). False after a failure that
    // was shown, or when the view's lock is busy; the lock is released on every way out.
    bool ImportTower(CTower* tower, const std::filesystem::path& path, IPemraView* view);

    // Leg-configuration word of a node by its point number and the segment lines; may set its
    // first layer letter to 'L'.
    uint32_t GetNodeLegWord(CNode& node);
    // OR of the bits of the legs whose body code is the segment number.
    uint32_t GetBodyLegWord(int32_t bodySegment);
    // Bolt count of the member record joining the two numbers into the end's connection record.
    void GetEndBoltInfo(CJgEndLinkPara& link, int32_t startNo, int32_t endNo);
    // Father angle of an end node without one: by its attach type, the first angle holding it.
    uint32_t FindNodeFatherJg(CNode& node);

    std::vector<PEMRA_LEG_STRU> m_legs;
    std::vector<PEMRA_SEG_STRU> m_segs;
    int32_t m_nBodyCount = 0; // B
    int32_t m_nLegCount = 0; // L
    std::vector<PEMRA_NODE_STRU> m_nodes;
    std::vector<PEMRA_JG_STRU> m_members;
    CTower* m_pTower = nullptr;
    IPemraView* m_pView = nullptr;

private:
    void AppendNode(const PEMRA_NODE_STRU& record);
    void AppendMember(const PEMRA_JG_STRU& record);
    void BuildNodes(CProgressScope& progress);
    void BuildMembers(CProgressScope& progress);
    void LinkNodes(CProgressScope& progress);
    CNode* TowerNodeByNumber(int32_t number) const;

    std::unordered_map<int32_t, size_t> m_nodeIndex;
    std::unordered_map<uint64_t, size_t> m_memberIndex;
    std::unordered_map<int32_t, CNode*> m_towerNodes; // first tower node of each point number
    std::unique_ptr<CPemraNodeGrid> m_grid;
};

// Class of a member information line: 0 skipped, -1 end of the member rows, 1 a member row.
int ClassifyIfoLine(const std::string& line);

// Layer codes of the import: a node's quadrant from its x and y ("SP1" to "SP4"); an angle's from
// its end nodes' quadrants and its member type.
void SetPemraNodeLayer(CNode& node);
void SetPemraJgLayer(CJgPart& jg, int32_t memberType);
// Father angles of the nodes lying on a new angle; grid, when given, answers which nodes may.
void AssignNodeFatherJg(CTower& tower, CJgPart& jg, const CPemraNodeGrid* grid = nullptr);
// Initial leg normals square to the member; false for a member without length.
bool InitJgWingNorm(CJgPart& jg);
