// The current-tower scope and the read progress of the model file.
#include "model/file/towerfile_internal.h"

#include "model/tower/tower.h"
#include "platform/archive.h"

namespace towerfile {

// Switches the global current tower for a scope and turns archive position into percent reports
// during a read.
CCurrentTowerScope::CCurrentTowerScope(CTower& tower)
    : m_previous(CTower::GetCurTower())
    , m_changed(m_previous != &tower)
{
    // Inside LoadTowerFile's scope, ReadModelFile's nested one finds the tower already current and
    // changes nothing.
    if (m_changed)
        CTower::SetCurTower(&tower);
}

CCurrentTowerScope::~CCurrentTowerScope()
{
    if (m_changed)
        CTower::SetCurTower(m_previous);
}

// Keeps references only: archive and report function must outlive this object.
CReadProgress::CReadProgress(const CArchive& ar, const ModelFileProgress& report)
    : m_ar(ar)
    , m_report(report)
    , m_length(ar.GetLength())
{
}

void CReadProgress::Update()
{
    // A zero length would divide by zero below.
    if (!m_report || m_length == 0)
        return;
    const int percent = static_cast<int>(m_ar.GetPosition() * 100 / m_length);
    // m_last starts at -1, so 0 percent is reported too.
    if (percent != m_last) {
        m_last = percent;
        m_report(percent);
    }
}

} // namespace towerfile
