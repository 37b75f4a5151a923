// CTower: construction, destruction, the current tower and path splitting.
#include "model/tower/tower.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "model/base/version.h"
#include "model/settings/syspara.h"

#include <filesystem>

namespace {
// Not an owning pointer: a tower enters it when constructed while none is current and leaves it
// when destroyed. Change it through SetCurTower, which keeps the file version text in step.
CTower* g_curTower = nullptr;

// The settings' default rotation height: the z extent of the current tower's nodes in mm,
// negative when there is no tower or it has no nodes.
double CurTowerNodeHeight()
{
    if (!g_curTower || g_curTower->Node.GetNodeNum() <= 0)
        return -1;
    SCOPE_STRU scope;
    g_curTower->GetNodeScope(scope);
    return scope.fMaxZ - scope.fMinZ;
}
} // namespace

CTower::CTower()
    : m_sVersion {}
    , m_pEditPart(nullptr)
    , m_hActiveModule(0)
    , m_arrActiveQuadLegNo { 1, 1, 1, 1 }
    , m_dwUsedLegWord(1)
    , m_dwHandleCounter(kFirstHandle)
    , m_bModified(0)
    , m_nStoredA(1)
    , m_nSegNum(0)
    , m_fMaxJgLength(8500.0)
    , m_dwHeaderValue(0)
    , m_sPrjName {}
    , m_sTaType {}
    , m_sTaAlias {}
    , m_sTaStampNo {}
    , m_sImportText {}
    , m_nTaNum(1)
    , m_exchangeBuffer(1024)
{
    LoadDefaultUCS(&m_partEditorAcs);
    LoadDefaultUCS(&m_partEditorViewUcs);
    LoadDefaultUCS(&m_partEditorWorkUcs);
    m_partEditorWorkUcs.origin = f3dPoint(0, 0, 0);
    NoPool.AddPool(NO_POOL_MODULE, 1000);
    NoPool.AddPool(NO_POOL_DATUM_POINT, 1000);
    NoPool.AddPool(NO_POOL_DATUM_LINE, 1000);
    NoPool.AddPool(NO_POOL_DATUM_PLANE, 1000);
    // The function reads the current tower when called, so it does not matter which tower set it
    // last, and it stays valid after that tower is gone.
    CSysPara::nodeHeightSource = &CurTowerNodeHeight;
    // Comes before Init, whose first module may look up the current tower. A second tower does not
    // take over by itself.
    if (!g_curTower)
        SetCurTower(this);
    Init();
}

CTower::~CTower()
{
    // The lists are emptied while this tower can still be current, because destructors of its
    // objects resolve handles through the current tower.
    Empty();
    if (g_curTower == this)
        SetCurTower(nullptr);
}

CTower* CTower::GetCurTower()
{
    return g_curTower;
}

CTower* CTower::SetCurTower(CTower* tower)
{
    // Returned so that a guard can put the former tower back when it ends.
    CTower* previous = g_curTower;
    g_curTower = tower;
    SetFileVersionText(tower ? tower->m_sVersion : nullptr);
    return previous;
}

uint32_t CTower::ActiveLegWord(int32_t quad)
{
    return g_curTower ? g_curTower->GetActiveLegWord(quad) : 1;
}

void SplitFilePath(const char* path, CString* folder, CString* name, CString* ext)
{
    // A null path is treated as empty, so each requested output is an empty text.
    const std::filesystem::path p(path ? path : "");
    // A bare file name has no parent, and its folder stays empty; adding the separator would turn
    // it into the root. "/a/b.c" gives "/a/", "b" and ".c".
    if (folder) {
        std::string dir = p.parent_path().string();
        if (!dir.empty() && dir.back() != '/')
            dir += '/';
        *folder = CString(dir);
    }
    if (name)
        *name = CString(p.stem().string());
    if (ext)
        *ext = CString(p.extension().string());
}
