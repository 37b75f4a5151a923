// CTower::SwapModel: two towers exchange their models, so that a file read into a scratch tower is taken over without a second read.
#include "model/tower/tower.h"

#include <utility>

namespace {

template <size_t N>
void SwapText(char (&a)[N], char (&b)[N]) noexcept
{
    // The arrays themselves are exchanged: the current tower's version text is known by address.
    for (size_t i = 0; i < N; ++i)
        std::swap(a[i], b[i]);
}

} // namespace

void CTower::SwapModel(CTower& other) noexcept
{
    if (this == &other)
        return;
    DatumPoint.Swap(other.DatumPoint);
    DatumLine.Swap(other.DatumLine);
    DatumPlane.Swap(other.DatumPlane);
    Node.Swap(other.Node);
    Ls.Swap(other.Ls);
    Jg.Swap(other.Jg);
    GroupJg.Swap(other.GroupJg);
    HuoQuJg.Swap(other.HuoQuJg);
    Plank.Swap(other.Plank);
    Joint.Swap(other.Joint);
    Foot.Swap(other.Foot);
    Module.Swap(other.Module);
    SupplementPart.Swap(other.SupplementPart);
    WeldPart.Swap(other.WeldPart);
    NoPool.Swap(other.NoPool);

    SwapText(m_sVersion, other.m_sVersion);
    SwapText(m_sPrjName, other.m_sPrjName);
    SwapText(m_sTaType, other.m_sTaType);
    SwapText(m_sTaAlias, other.m_sTaAlias);
    SwapText(m_sTaStampNo, other.m_sTaStampNo);
    std::swap(m_hActiveModule, other.m_hActiveModule);
    for (size_t i = 0; i < std::size(m_arrActiveQuadLegNo); ++i)
        std::swap(m_arrActiveQuadLegNo[i], other.m_arrActiveQuadLegNo[i]);
    std::swap(m_dwUsedLegWord, other.m_dwUsedLegWord);
    std::swap(m_dwHandleCounter, other.m_dwHandleCounter);
    std::swap(m_bModified, other.m_bModified);
    std::swap(m_nStoredA, other.m_nStoredA);
    std::swap(m_nSegNum, other.m_nSegNum);
    std::swap(m_fMaxJgLength, other.m_fMaxJgLength);
    std::swap(m_dwHeaderValue, other.m_dwHeaderValue);
    std::swap(m_nTaNum, other.m_nTaNum);

    // Both sets name objects that just changed towers.
    DispPartSet.Empty();
    DispNodeSet.Empty();
    other.DispPartSet.Empty();
    other.DispNodeSet.Empty();
    m_pEditPart = nullptr;
    other.m_pEditPart = nullptr;
}
