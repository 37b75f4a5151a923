// The Roxa command on the document: refused in client mode, a damaged file and a cancelled save
// question change nothing, a sound file replaces the program's Roxa model and puts its gauges in force.
#include "import/roxa_import.h"
#include "import/roxa_model.h"
#include "roxa_file_writer.h"
#include "test_env.h"

#include "model/base/client_mode.h"
#include "model/document/vekdoc.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "platform/file_dialog.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Runs the import command on a tower and document of its own, with a scripted interface answering
// the file dialog and the save question. Tests queue those answers before calling ImportRoxaData,
// because the command asks for them during the call. The Roxa model, the gauge table and the
// current tower outlive a single test, so the fixture empties the first and puts the other two
// back.
class Session : public IHandleSession {
public:
    uint32_t GetNewHandle() override { return next++; }
    uint32_t GetCurUserPerm() const override { return 1; }
    uint32_t next = 0x1000;
};

class RoxaImport : public ::testing::Test {
protected:
    // The tower is declared before m_previous and so is already constructed when its address is
    // made current here.
    RoxaImport() : m_previous(CTower::SetCurTower(&tower)), m_gauges(JgZhunJuTbl)
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        doc.OnNewDocument();
        GetRoxaModel().Empty();
    }
    // This body runs before the members are destroyed, so the current tower no longer points at
    // the fixture's tower when that goes away.
    ~RoxaImport() override
    {
        GetRoxaModel().Empty();
        JgZhunJuTbl = m_gauges;
        CTower::SetCurTower(m_previous);
    }
    void Choose(const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path path = vektest::Home() / "Tower.roxa";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // The handler runs later, when the command opens the dialog, so it holds its own copy of
        // the path.
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [path](CFileDialogRecord& d) {
            EXPECT_EQ(d.m_sFilter.Str(), "Roxa文件(*.roxa)|*.roxa|所有文件(*.*)|*.*||");
            EXPECT_EQ(d.m_sFileName.Str(), "Roxa");
            d.m_sFileName = path.string();
        });
    }
    static std::vector<uint8_t> Sound()
    {
        roxatest::FileSpec f;
        f.gauges = {{63, 33, 0, 0, 0}};
        roxatest::NodeSpec a;
        roxatest::NodeSpec b = a;
        b.handle = 0x21;
        // Puts the second node 3000 from the first, so the default rod between 0x20 and 0x21 has a
        // length.
        b.pos = {0, 0, 3000};
        f.nodes = {a, b};
        f.rods = {roxatest::RodSpec {}};
        return roxatest::WriteRoxaFile(f);
    }

    CScriptedUI ui;
    CTower tower;
    CVekDoc doc {&tower};

private:
    CTower* m_previous;
    JgZhunJuTable m_gauges;
};

} // namespace

TEST_F(RoxaImport, RefusedInClientMode)
{
    Session session;
    CClientSessionScope scope(&session);
    ImportRoxaData(doc);
    EXPECT_EQ(ui.LastMessage().Str(), "协同模式下不能导入Roxa数据,请在单机模式下导入后再上传!");
    EXPECT_EQ(ui.PendingAnswers(), 0u);
}

TEST_F(RoxaImport, DamagedFileLeavesTowerRoxaModelAndGaugesAlone)
{
    std::vector<uint8_t> cut = Sound();
    // The file ends in the four-byte quad count, 0 here. Cutting three bytes makes the read fail
    // at the last field, after nodes, rod and gauges have already been read.
    cut.resize(cut.size() - 3);
    const uint16_t rows = JgZhunJuTbl.rowCount;
    Choose(cut);
    ImportRoxaData(doc);
    EXPECT_EQ(tower.Node.GetNodeNum(), 0);
    EXPECT_EQ(GetRoxaModel().Node.GetNodeNum(), 0);
    EXPECT_EQ(JgZhunJuTbl.rowCount, rows);
    ASSERT_EQ(ui.Messages().size(), 1u);
    // The refusal names the file.
    EXPECT_NE(ui.LastMessage().Find((vektest::Home() / "Tower.roxa").string().c_str()), -1) << ui.LastMessage().Str();
}

TEST_F(RoxaImport, SoundFileReplacesTheModelAfterTheSaveQuestion)
{
    // One node exists beforehand, so the final count of 2 proves replacement: adding the file's
    // two nodes to it would give 3.
    tower.Node.Add(true);
    doc.SetModifiedFlag(true);
    Choose(Sound());
    ui.AnswerMessage(IDCANCEL);
    ImportRoxaData(doc);
    EXPECT_EQ(tower.Node.GetNodeNum(), 1);
    EXPECT_EQ(GetRoxaModel().Node.GetNodeNum(), 0);

    Choose(Sound());
    ui.AnswerMessage(IDNO);
    ImportRoxaData(doc);
    EXPECT_EQ(tower.Node.GetNodeNum(), 2);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 1);
    EXPECT_EQ(GetRoxaModel().Node.GetNodeNum(), 2);
    EXPECT_EQ(JgZhunJuTbl.rowCount, 1);
    EXPECT_EQ(JgZhunJuTbl.rows[0].g, 33);
    EXPECT_TRUE(doc.IsModified());
}
