// CTower: the defaults of a new model and emptying the tower.
#include "model/tower/tower.h"

#include "model/base/client_mode.h"

#include <cstring>

namespace {

template <class T>
void Link(CHandleList<T>& list, int32_t* modified, uint32_t* counter, IHandleSession* session)
{
    list.SetModifiedLink(modified);
    list.SetHandleCounterLink(counter);
    list.SetSessionLink(session);
}

} // namespace

void CTower::LinkLists()
{
    m_session = GetClientSession();
    int32_t* modified = &m_bModified;
    uint32_t* counter = &m_dwHandleCounter;
    Link(DatumPoint, modified, counter, m_session);
    Link(DatumLine, modified, counter, m_session);
    Link(DatumPlane, modified, counter, m_session);
    Link(Node, modified, counter, m_session);
    Link(Ls, modified, counter, m_session);
    Link(Jg, modified, counter, m_session);
    Link(GroupJg, modified, counter, m_session);
    Link(HuoQuJg, modified, counter, m_session);
    Link(Plank, modified, counter, m_session);
    Link(Joint, modified, counter, m_session);
    Link(Foot, modified, counter, m_session);
    Link(Module, modified, counter, m_session);
    Link(SupplementPart, modified, counter, m_session);
    Link(WeldPart, modified, counter, m_session);
}

void CTower::Init()
{
    m_towerAxisX.x = 1.0;
    m_towerAxisY.z = 1.0;
    m_towerAxisZ.y = -1.0;

    m_dwHandleCounter = kFirstHandle;
    m_nStoredA = 1;
    m_nSegNum = 0;
    m_fMaxJgLength = 8500.0;
    m_dwUsedLegWord = 1;

    m_sPrjName[0] = '\0';
    m_sTaType[0] = '\0';
    m_sTaAlias[0] = '\0';
    m_sTaStampNo[0] = '\0';
    m_sImportText[0] = '\0';
    m_nTaNum = 1;

    LinkLists();

    // In client mode the handle comes from the server; a failed request throws before the
    // module is appended.
    CTowerModule* module = Module.Add(true);
    std::strcpy(module->name, "呼高1");
    CNoPool* pool = NoPool.FindPool(NO_POOL_MODULE);
    if (!pool)
        pool = NoPool.AddPool(NO_POOL_MODULE, 1000);
    module->number = pool->GetFreeNo();
    if (module->number > 0)
        pool->SetNoState(module->number, 1);

    for (int16_t& leg : m_arrActiveQuadLegNo)
        leg = 1;
    m_hActiveModule = module->handle;
    m_pEditPart = nullptr;
}

void CTower::Empty()
{
    m_exchangeBuffer.ClearBuffer();
    // Each list marks the tower modified before it frees its elements.
    DatumPoint.Empty();
    DatumLine.Empty();
    DatumPlane.Empty();
    Node.Empty();
    Jg.Empty();
    GroupJg.Empty();
    HuoQuJg.Empty();
    Plank.Empty();
    Ls.Empty();
    Joint.Empty();
    Foot.Empty();
    Module.Empty();
    SupplementPart.Empty();
    WeldPart.Empty();
    // The view sets and the part under edit point into the lists just freed: keeping them would
    // leave dangling pointers until the views rebuild the sets.
    DispPartSet.Empty();
    DispNodeSet.Empty();
    m_pEditPart = nullptr;
    if (CNoPool* pool = NoPool.FindPool(NO_POOL_MODULE))
        pool->Empty();
    m_dwHandleCounter = kFirstHandle;
}
