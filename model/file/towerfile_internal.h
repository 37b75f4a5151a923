// Helpers shared by the model file's reader and writer: the current-tower scope and the progress of a read.
#pragma once

#include "model/file/towerfile.h"

#include <cstdint>

class CArchive;
class CTower;

namespace towerfile {

// Makes the tower current for the lifetime of the scope (the class serialisers resolve handles
// and version gates through the current tower) and restores the previous one afterwards.
class CCurrentTowerScope {
public:
    explicit CCurrentTowerScope(CTower& tower);
    ~CCurrentTowerScope();
    CCurrentTowerScope(const CCurrentTowerScope&) = delete;
    CCurrentTowerScope& operator=(const CCurrentTowerScope&) = delete;

private:
    CTower* m_previous;
    bool m_changed;
};

// Reports the position of a read in percent of the file, calling the function only when the
// percentage changes.
class CReadProgress {
public:
    CReadProgress(const CArchive& ar, const ModelFileProgress& report);
    void Update();

private:
    const CArchive& m_ar;
    const ModelFileProgress& m_report;
    uint64_t m_length;
    int m_last = -1;
};

// Row 21 of files before 2.60.0.0: the old joint records, each appended to the joint list.
void ReadOldJoints(CArchive& ar, CTower& tower, CReadProgress& progress);
// After the read: a joint whose handle is below the first handle, or taken by another object or
// an earlier joint (old files hold such records), gets a new handle, so that every joint is kept
// and found by its own handle.
void GiveJointsOwnHandles(CTower& tower);
// Files before 2.71.0.3: the inner wrap angles ('A') of every joint take the wrap code
// 10 * int(inner radius of the first base angle's width) + 22.
void FixWrapCodes(CTower& tower);

} // namespace towerfile
