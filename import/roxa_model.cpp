// CRoxaModel: defaults, emptying and exchange of the in-memory Roxa model; the program's one instance.
#include "import/roxa_model.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "model/base/version.h"

#include <utility>

CRoxaPart::CRoxaPart()
{
    // The file does not carry this system: none of the record readers touches it, so each record
    // keeps the default loaded here.
    LoadDefaultUCS(&ucs);
}

CRoxaModel::CRoxaModel()
{
    Init();
}

CRoxaModel::~CRoxaModel() = default;

// Gives four lists the addresses of this model's flag and counter, which AppendRecord later
// fetches from the list. Quad is left out because its records have neither a handle nor a flag
// pointer.
void CRoxaModel::LinkLists()
{
    Node.SetModifiedLink(&m_bModified);
    Node.SetHandleCounterLink(&m_dwHandleCounter);
    Rod.SetModifiedLink(&m_bModified);
    Rod.SetHandleCounterLink(&m_dwHandleCounter);
    Module.SetModifiedLink(&m_bModified);
    Module.SetHandleCounterLink(&m_dwHandleCounter);
    WorkCase.SetModifiedLink(&m_bModified);
    WorkCase.SetHandleCounterLink(&m_dwHandleCounter);
}

void CRoxaModel::Init()
{
    // The same axes as the tower's system; the file does not carry them.
    ucs.axis_x = f3dPoint(1, 0, 0);
    ucs.axis_y = f3dPoint(0, 0, 1);
    ucs.axis_z = f3dPoint(0, -1, 0);
    ucs.origin = f3dPoint(0, 0, 0);
    m_nLeading = 0;
    // 32 is 0x20, the lowest handle the conversion accepts.
    m_dwHandleCounter = 32;
    m_nHeaderInt = 500;
    m_cHeaderByte = 'B';
    m_nHeaderShort = 1;
    for (int16_t& leg : m_arrActiveQuadLegNo)
        leg = 1;
    LinkLists();
}

void CRoxaModel::Empty()
{
    // Init does not touch the flag, so emptying counts as a change.
    m_bModified = 1;
    Node.Empty();
    Rod.Empty();
    Module.Empty();
    WorkCase.Empty();
    Quad.Empty();
    // Init leaves the table alone; without these two lines the rows of an earlier file would
    // outlive its records.
    m_bHasGaugeTable = false;
    m_gaugeTable = {};
    Init();
}

void CRoxaModel::Swap(CRoxaModel& other) noexcept
{
    std::swap(m_sText1, other.m_sText1);
    std::swap(m_sText2, other.m_sText2);
    std::swap(m_sText3, other.m_sText3);
    std::swap(m_sVersion, other.m_sVersion);
    std::swap(m_nLeading, other.m_nLeading);
    std::swap(m_cHeaderByte, other.m_cHeaderByte);
    std::swap(m_nHeaderInt, other.m_nHeaderInt);
    std::swap(m_nHeaderShort, other.m_nHeaderShort);
    std::swap(m_nHeaderValue, other.m_nHeaderValue);
    std::swap(m_hActiveModule, other.m_hActiveModule);
    std::swap(m_nHeaderNumber3, other.m_nHeaderNumber3);
    std::swap(m_dwUsedLegWord, other.m_dwUsedLegWord);
    std::swap(m_arrActiveQuadLegNo, other.m_arrActiveQuadLegNo);
    std::swap(ucs, other.ucs);
    std::swap(m_bModified, other.m_bModified);
    std::swap(m_dwHandleCounter, other.m_dwHandleCounter);
    std::swap(m_bHasGaugeTable, other.m_bHasGaugeTable);
    std::swap(m_gaugeTable, other.m_gaugeTable);
    // The lists keep their links to their own model; the records follow the lists.
    Node.Swap(other.Node);
    // Members and quads point to node records, so the lists must change sides together.
    Rod.Swap(other.Rod);
    Module.Swap(other.Module);
    WorkCase.Swap(other.WorkCase);
    Quad.Swap(other.Quad);
}

// m_sVersion must be set before the first gate is asked; an equal version counts as reached.
bool CRoxaModel::IsVersionAtLeast(const char* v) const
{
    return CompareVersion(m_sVersion, v) >= 0;
}

CRoxaModel& GetRoxaModel()
{
    // Built on the first call and kept until the program ends.
    static CRoxaModel model;
    return model;
}
