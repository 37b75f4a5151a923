// CTower: new handles, the active module and leg word, and removing a rod from its list.
#include "model/tower/tower.h"

#include "model/base/bitword.h"
#include "model/base/client_mode.h"

uint32_t CTower::GetNewHandle()
{
    if (m_session) {
        const uint32_t h = m_session->GetNewHandle();
        if (h < kFirstHandle) // a handle below 0x20 names no object: never hand it out
            throw FormatText("服务器分配的句柄0X%X无效！", h);
        return h;
    }
    return m_dwHandleCounter++;
}

CTowerModule* CTower::GetActiveModule()
{
    return Module.FromHandle(m_hActiveModule);
}

uint32_t CTower::GetActiveLegWord(int32_t quad)
{
    CTowerModule* module = GetActiveModule();
    if (!module)
        return 1;
    if (quad >= 1 && quad <= 4)
        return NumToBit(module->activeLegs[quad - 1]);
    return NumToBit(module->GetBodyNo());
}

int CTower::DelHuoQuJgOfRod(uint32_t h)
{
    CRodPart* rod = FromRodHandle(h);
    if (!rod)
        return 0;
    if (!m_session || m_session->HasPermission(rod->permission)) {
        // Nothing may keep a pointer to the rod once it is freed.
        DispPartSet.DeleteByHandle(h);
        if (m_pEditPart == rod)
            m_pEditPart = nullptr;
        if (CJgPart* jg = Jg.FromHandle(h)) {
            // A bent angle lists its segments by pointer: it cannot outlive one of them.
            if (jg->bentJgHandle > kFirstHandle && HuoQuJg.FromHandle(jg->bentJgHandle)) {
                const uint32_t bentHandle = jg->bentJgHandle;
                DispPartSet.DeleteByHandle(bentHandle);
                if (!HuoQuJg.DeleteByHandle(bentHandle)) {
                    if (CHuoQuJgPart* bent = HuoQuJg.FromHandle(bentHandle))
                        bent->segList.DeleteByHandle(h); // kept for lack of permission
                }
            }
            Jg.DeleteByHandle(h);
        } else if (HuoQuJg.FromHandle(h)) {
            HuoQuJg.DeleteByHandle(h);
        } else {
            GroupJg.DeleteByHandle(h);
        }
    }
    SetModified(1);
    return 1;
}
