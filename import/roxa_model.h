// CRoxaModel: the in-memory model of a Roxa stress-analysis file, with its record classes and reader.
#pragma once

#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"
#include "model/base/handlelist.h"
#include "model/library/library_tables.h"
#include "platform/text.h"

#include <cstdint>
#include <vector>

class CArchive;
class CRoxaModel;

// Common base of the handle-bearing records, laid out like the tower's part base.
struct CRoxaPart {
    char layer[4] = {}; // three letters and a terminating zero
    int32_t* modifiedFlag = nullptr;
    uint32_t cfgWord = 1; // leg-configuration word
    char notes[50] = {}; // never carried by the file
    int32_t partType = 0; // 0 node, 1 member
    uint32_t handle = 0;
    UCS_STRU ucs;

    CRoxaPart();
};

struct RoxaNodeFlagItem {
    int32_t handle = 0;
    int16_t flags = 0; // bits 0-2 of the stored value
};

struct RoxaNodeVectorItem {
    int32_t number1 = 0;
    int32_t number2 = 0;
    double value = 0;
    f3dPoint vector;
};

struct CRoxaNode : CRoxaPart {
    int16_t kind = 0; // 1 or 2, else 0
    f3dPoint pos;
    f3dPoint pos2; // kept, not used
    uint32_t fatherJgHandle = 0;
    uint32_t mirXNegHandle = 0; // mirror node with x negated
    uint32_t mirYNegHandle = 0; // with y negated
    uint32_t mirXYNegHandle = 0; // with x and y negated
    uint32_t mirSourceHandle = 0; // the node this one is a mirror copy of
    int16_t nodeShort = 0;
    int32_t pointI = 0; // point number in the stress model
    double attachPara1 = 1.0; // proportion or offset
    int16_t attachType = 0; // 0 to 11, the tower node's attach types
    double attachPara2 = 0;
    uint32_t attachNode[2] = {};
    uint32_t attachJg[2] = {};
    std::vector<RoxaNodeFlagItem> flagItems;
    std::vector<RoxaNodeVectorItem> vectorItems;

    // Loads one node record in the layout of the model's file version.
    void Serialize(CArchive& ar, const CRoxaModel& model);
};

struct CRoxaRod : CRoxaPart {
    uint32_t startNodeHandle = 0;
    uint32_t endNodeHandle = 0;
    CRoxaNode* startNode = nullptr; // resolved while the record is read; null when no node has it
    CRoxaNode* endNode = nullptr;
    bool switches[6] = {true, true, true, true, true, true}; // A to F
    uint32_t relatedHandle = 0; // resolved after all members are read
    CRoxaRod* related = nullptr;
    int32_t rodInt[3] = {}; // member integers 1-3
    double rodDouble[10] = {0, 1.5, 0.025}; // member doubles 1-10
    int32_t rodType = 1; // 1 to 8, else 0
    double wingWide = 56.0;
    double wingThick = 4.0;
    char material = 'S';
    int16_t rodShort[2] = {};
    uint32_t mirXNegHandle = 0;
    uint32_t mirYNegHandle = 0;
    uint32_t mirXYNegHandle = 0;
    uint32_t mirSourceHandle = 0;
    int16_t rodCode = 0; // 0 or 1, else 2
    int32_t startLsDiameter = 20;
    CString startLsGrade = "6.8";
    int32_t startLsCount = 0;
    int32_t endLsDiameter = 20;
    CString endLsGrade = "6.8";
    int32_t endLsCount = 0;

    CRoxaRod() { partType = 1; }
    // Loads one member record; the end nodes are looked up in the model's node list.
    void Serialize(CArchive& ar, CRoxaModel& model);
};

// A calculation module (height group): the fields of the tower's module record, in its order.
struct CRoxaModule : CRoxaPart {
    int32_t number = 0;
    CString name;
    int32_t bodyNo = 1;
    int32_t values[4] = {1, 1, 1, 1};
    int16_t legNo[4] = {1, 1, 1, 1};

    void Serialize(CArchive& ar, const CRoxaModel& model);
};

struct CRoxaWorkCase : CRoxaPart {
    int32_t number = 0;
    CString name;
    double factor[5] = {1.0, 1.4, 0.0, 1.0, 1.2};
    int32_t caseInts[6] = {};
    std::vector<int32_t> handles;
    CString description;

    // The short of older files goes to the model's header short, hence the model is written to.
    void Serialize(CArchive& ar, CRoxaModel& model);
};

// A four-node record; it carries no handle of its own.
struct CRoxaQuad {
    double value[4] = {0, 0, 0, 1.0};
    int32_t key = 0;
    int32_t number = 0;
    CRoxaNode* node[4] = {};
};

class CRoxaModel {
public:
    // The highest file version this program reads.
    static constexpr const char* kSupportedVersion = "1.00.02.02";
    static constexpr const char* kSignature = "Roxafeld";

    CRoxaModel();
    virtual ~CRoxaModel();
    CRoxaModel(const CRoxaModel&) = delete;
    CRoxaModel& operator=(const CRoxaModel&) = delete;

    // Defaults of the header numbers, the axes and the handle counter; the lists are linked to
    // the model's flag and counter. Texts and the other header numbers keep their values.
    void Init();
    // Deletes every record (each list from its tail) and runs Init.
    void Empty();
    // Exchanges the whole content with another model, so that a file read into a scratch model
    // replaces this one only when it was read to its end.
    void Swap(CRoxaModel& other) noexcept;

    // True when the file version is v or newer.
    bool IsVersionAtLeast(const char* v) const;

    CString m_sText1; // header text 1: the tower type
    CString m_sText2; // header text 2: the project name
    CString m_sText3; // kept, not used
    CString m_sVersion; // file version, which every gate compares with
    int16_t m_nLeading = 0;
    uint8_t m_cHeaderByte = 'B';
    int32_t m_nHeaderInt = 500;
    int16_t m_nHeaderShort = 1;
    int32_t m_nHeaderValue = 0;
    uint32_t m_hActiveModule = 0;
    int32_t m_nHeaderNumber3 = 0;
    uint32_t m_dwUsedLegWord = 0;
    int16_t m_arrActiveQuadLegNo[4] = {1, 1, 1, 1};
    UCS_STRU ucs;
    int32_t m_bModified = 0;
    uint32_t m_dwHandleCounter = 32;
    // The angle gauge table of a file of 1.00.00.51 or newer; the import puts it in force once
    // the whole file has been read.
    bool m_bHasGaugeTable = false;
    JgZhunJuTable m_gaugeTable {};

    CHandleList<CRoxaNode> Node;
    CHandleList<CRoxaRod> Rod;
    CHandleList<CRoxaModule> Module;
    CHandleList<CRoxaWorkCase> WorkCase;
    CHandleList<CRoxaQuad> Quad;

private:
    void LinkLists();
};

// The program's one Roxa model.
CRoxaModel& GetRoxaModel();

// Reads the header fields behind the signature and the version text (which the caller has read
// into the model and checked). A file that ends early throws CArchiveException.
void ReadRoxaHeader(CArchive& ar, CRoxaModel& model);
// Reads the body from an archive positioned behind the header; returns 1. Counts are checked
// against the bytes left, so a damaged count throws CArchiveException instead of allocating.
int ReadRoxaFile(CArchive& ar, CRoxaModel& model);

// Result of reading a whole Roxa file.
enum class RoxaReadResult {
    ok,
    badSignature, // "非预期的文件格式，文件打开失败!"
    tooNew, // "此文件版本号太高,不能读取此文件"
};
// Signature, version, header and body into an emptied model. Damaged data throws
// CArchiveException; the model then holds what was read before.
RoxaReadResult ReadRoxaArchive(CArchive& ar, CRoxaModel& model);
