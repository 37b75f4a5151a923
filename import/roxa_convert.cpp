// ConvertRoxaModel: the tower's header, nodes, angles and modules from the Roxa model, handles kept.
#include "import/roxa_convert_passes.h"
#include "import/roxa_import.h"
#include "import/roxa_model.h"

#include "model/base/nopool.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "model/tower/towermodule.h"
#include "platform/ui.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_set>

namespace {

constexpr uint32_t kFirstValidHandle = 0x20;
// The model counts its handles as signed numbers, and its counter lies above every handle: the
// largest handle it can hold is one below the largest signed number.
constexpr uint32_t kLastValidHandle = 0x7FFFFFFE;
constexpr int32_t kModulePoolKey = 1000000;

template <size_t N> void CopyText(char (&field)[N], const CString& text)
{
    StoreTextField(field, N, text.View(), kTowerTextWidth - 1, kTowerTextWidth);
}

// Upper-cased, and taken only when it has at most three letters.
void CopyLayer(CPart& part, const char* layer)
{
    char upper[4] = {};
    const size_t n = strnlen(layer, 4);
    if (n > 3)
        return;
    for (size_t i = 0; i < n; ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(layer[i])));
    part.SetLayer(upper);
}

// The handles the tower holds already; a record whose handle is below 0x20, beyond the counter's
// range or taken would break every later lookup, so it is passed over.
class HandleCheck {
public:
    bool Take(uint32_t h, const char* kind, CImportReport& report)
    {
        if (h < kFirstValidHandle || h > kLastValidHandle) {
            report.Add(FormatText("%s句柄0X%X无效,已跳过", kind, h));
            return false;
        }
        if (!m_taken.insert(h).second) {
            report.Add(FormatText("%s句柄0X%X重复,已跳过", kind, h));
            return false;
        }
        m_largest = std::max(m_largest, h);
        return true;
    }
    uint32_t Largest() const { return m_largest; }

private:
    std::unordered_set<uint32_t> m_taken;
    uint32_t m_largest = 0;
};

void ConvertNode(CTower& tower, const CRoxaNode& r)
{
    CNode* node = tower.Node.Add(true);
    tower.Node.SetHandle(node, r.handle);
    node->cfgWord = r.cfgWord;
    CopyLayer(*node, r.layer);
    node->pos = r.pos;
    node->attachType = r.attachType;
    node->attachScale = r.attachPara1;
    node->attachOffset = r.attachPara2;
    node->attachNode[0] = r.attachNode[0];
    node->attachNode[1] = r.attachNode[1];
    node->attachJg[0] = r.attachJg[0];
    node->attachJg[1] = r.attachJg[1];
    node->fatherJgHandle = r.fatherJgHandle;
    node->mirYHandle = r.mirXNegHandle; // mirror type 1: x negated
    node->mirXHandle = r.mirYNegHandle; // mirror type 2: y negated
    node->mirZHandle = r.mirXYNegHandle;
    node->fatherNodeHandle = r.mirSourceHandle;
    node->nodeNo = r.pointI;
}

void ConvertRod(CTower& tower, const CRoxaRod& r, CNode* start, CNode* end)
{
    CJgPart* jg = tower.Jg.Add(true);
    tower.Jg.SetHandle(jg, r.handle);
    jg->cfgWord = r.cfgWord;
    jg->startNode = start;
    jg->endNode = end;
    CopyLayer(*jg, r.layer);
    jg->SetWidth(r.wingWide);
    jg->SetThick(r.wingThick);
    jg->SetStartPos(start->pos);
    jg->SetEndPos(end->pos);
    jg->mirYHandle = r.mirXNegHandle;
    jg->mirXHandle = r.mirYNegHandle;
    jg->mirZHandle = r.mirXYNegHandle;
    jg->fatherJgHandle = r.mirSourceHandle;
    jg->startLink.lsDiameter = r.startLsDiameter;
    jg->startLink.lsCount = r.startLsCount;
    jg->endLink.lsDiameter = r.endLsDiameter;
    jg->endLink.lsCount = r.endLsCount;
    if (r.material == 'S' || r.material == 'H') {
        jg->material = r.material;
    } else {
        jg->material = 'H';
        ShowMessage(FormatText("0X%X角钢材质Vek暂不支持，系统自动改为Q345，请核实", r.handle), MB_OK);
    }
}

void ConvertModules(CTower& tower, CRoxaModel& model, HandleCheck& handles, CImportReport& report)
{
    CNoPool* pool = tower.NoPool.FindPool(kModulePoolKey);
    if (!pool)
        pool = tower.NoPool.AddPool(kModulePoolKey, 1000);
    tower.SetModified();
    tower.Module.Empty();
    pool->Empty();
    for (const CRoxaModule& r : model.Module) {
        if (!handles.Take(r.handle, "呼高", report))
            continue;
        CTowerModule* module = tower.Module.Add(true);
        tower.Module.SetHandle(module, r.handle);
        module->number = r.number;
        StoreTextField(module->name, sizeof(module->name), r.name.View(), kTowerTextWidth - 1, kTowerTextWidth);
        module->cfgWord = static_cast<uint32_t>(r.bodyNo);
        for (int i = 0; i < 4; ++i) {
            module->legSets[i] = r.values[i];
            module->activeLegs[i] = r.legNo[i];
        }
        pool->SetNoState(r.number, 1);
    }
}

} // namespace

int ConvertRoxaModel(CTower& tower, CRoxaModel& model, CImportReport& report)
{
    tower.Empty();
    tower.Init();

    CopyText(tower.m_sPrjName, model.m_sText2);
    CopyText(tower.m_sTaType, model.m_sText1);
    tower.m_dwHeaderValue = static_cast<uint32_t>(model.m_nHeaderValue);
    tower.m_hActiveModule = model.m_hActiveModule;
    for (int i = 0; i < 4; ++i)
        tower.m_arrActiveQuadLegNo[i] = model.m_arrActiveQuadLegNo[i];
    tower.m_dwUsedLegWord = model.m_dwUsedLegWord;

    HandleCheck handles;
    for (const CRoxaNode& r : model.Node) {
        if (handles.Take(r.handle, "节点", report))
            ConvertNode(tower, r);
    }
    for (const CRoxaRod& r : model.Rod) {
        CNode* start = r.startNodeHandle >= kFirstValidHandle ? tower.Node.FromHandle(r.startNodeHandle) : nullptr;
        CNode* end = r.endNodeHandle >= kFirstValidHandle ? tower.Node.FromHandle(r.endNodeHandle) : nullptr;
        if (!start || !end) {
            report.Add(FormatText("杆件0X%X的%s节点0X%X不存在,已跳过", r.handle, start ? "终止" : "起始",
                                  start ? r.endNodeHandle : r.startNodeHandle));
            continue;
        }
        // An angle of no length cannot be drawn or laid out.
        if (start->pos == end->pos) {
            report.Add(FormatText("杆件0X%X的两端节点位置相同,长度为零,已跳过", r.handle));
            continue;
        }
        if (handles.Take(r.handle, "杆件", report))
            ConvertRod(tower, r, start, end);
    }
    ConvertModules(tower, model, handles, report);

    // The file's counter lies above its handles only when they were given densely from 32; one
    // beyond the counter's range is not taken.
    const uint32_t above = std::max(handles.Largest() + 1, kFirstValidHandle);
    tower.m_dwHandleCounter = model.m_dwHandleCounter > above && model.m_dwHandleCounter <= kLastValidHandle + 1
        ? model.m_dwHandleCounter
        : above;

    RunRoxaPasses(tower, report);
    tower.SetModified();
    return 1;
}
