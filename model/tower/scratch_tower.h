// A tower of its own for a read or an import that may fail: the model is replaced only once it
// has succeeded.
#pragma once

#include "model/base/client_mode.h"
#include "model/tower/tower.h"

#include <memory>

// A standalone tower made current for its whole life, its destruction included: the destructors
// of its objects (feet delete their plates) resolve handles through the current tower and must
// not reach the model's tower.
class CScratchTower {
public:
    CScratchTower()
    {
        CClientSessionScope standalone(nullptr); // no server handle for a tower that is thrown away
        m_tower = std::make_unique<CTower>();
        m_previous = CTower::SetCurTower(m_tower.get());
    }
    ~CScratchTower()
    {
        CClientSessionScope standalone(nullptr);
        m_tower.reset();
        CTower::SetCurTower(m_previous);
    }
    CScratchTower(const CScratchTower&) = delete;
    CScratchTower& operator=(const CScratchTower&) = delete;
    CTower& Tower() { return *m_tower; }
    // The tower that was current before.
    CTower* Previous() const { return m_previous; }

private:
    std::unique_ptr<CTower> m_tower;
    CTower* m_previous = nullptr;
};

// Makes another tower current for the lifetime of the guard.
class CCurrentTowerSwitch {
public:
    explicit CCurrentTowerSwitch(CTower* tower) : m_previous(CTower::SetCurTower(tower)) {}
    ~CCurrentTowerSwitch() { CTower::SetCurTower(m_previous); }
    CCurrentTowerSwitch(const CCurrentTowerSwitch&) = delete;
    CCurrentTowerSwitch& operator=(const CCurrentTowerSwitch&) = delete;

private:
    CTower* m_previous;
};
