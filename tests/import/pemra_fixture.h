// Shared by the Pemra tests: writing the node file and information file, a tower of the test's own, the scripted UI.
#pragma once

#include "test_env.h"

#include "import/pemra_import.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

class PemraTest : public ::testing::Test {
protected:
    PemraTest() : m_previous(CTower::GetCurTower()), m_tower(std::make_unique<CTower>())
    {
        CTower::SetCurTower(m_tower.get());
    }
    ~PemraTest() override
    {
        m_tower.reset();
        CTower::SetCurTower(m_previous);
    }

    std::filesystem::path Write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = vektest::Home() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Reads the node file (and the information file beside it when given); true on success.
    bool Read(const std::string& dat, const std::string* ifo = nullptr)
    {
        const std::filesystem::path path = Write("JgNode.dat", dat);
        if (!import.ReadNodeJgFile(path, nullptr))
            return false;
        if (ifo)
            import.ReadJgInfoFile(Write("JgNode.ifo", *ifo), nullptr);
        return true;
    }
    CTower& Tower() { return *m_tower; }

    CScriptedUI ui;
    CPemraImport import;

private:
    CTower* m_previous;
    std::unique_ptr<CTower> m_tower;
};
