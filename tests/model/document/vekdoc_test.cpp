// CVekDoc: File New, tower properties, the Pemra import hook, open and save of model files, the small operations.
#include "model/base/client_mode.h"
#include "model/library/library_tables.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "model/document/vekdoc.h"
#include "model/document/vekdoc_import.h"
#include "model_session.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the document's commands against a scripted user interface and checks the tower, title, path
// and modified flag they leave. A test queues its answers to dialogs and questions first, then
// calls the command that asks for them, so the queue has to follow the order in which the command
// asks. The fixture shares one tower, one document and one registered view, and the view only
// counts its updates and answers to a class name. The gauge table, the import reader and the
// settings outlive a test, so whoever changes them puts them back.
class TestView : public IDocView {
public:
    explicit TestView(const char* name, const char* base = nullptr) : m_name(name), m_base(base) {}
    const char* GetViewClassName() const override { return m_name; }
    bool IsKindOf(const char* className) const override
    {
        // Accepts a second class name besides what the inherited check accepts, so that a view can
        // pass for one derived from m_base.
        return IDocView::IsKindOf(className) || (m_base && std::strcmp(m_base, className) == 0);
    }
    void OnUpdate(IDocView*, intptr_t, void*) override { ++updates; }
    int updates = 0;

private:
    // Both names are kept as pointers without a copy, so they must outlive the view; the tests
    // pass string literals.
    const char* m_name;
    const char* m_base;
};

class VekDoc : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Turns a failure reported by the scripted interface into a failure of the running test.
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        // The gauge table is global and one test overwrites its row count, so a copy is kept for
        // TearDown.
        savedGauges = JgZhunJuTbl;
        doc.AddView(&view);
    }
    void TearDown() override
    {
        // A reader set by a test may capture that test's locals by reference and must not stay
        // registered after they are gone.
        SetPemraImportReader({});
        JgZhunJuTbl = savedGauges;
    }

    std::filesystem::path PathOf(const char* name) { return vektest::Home() / name; }

    // A straight tower made through File New (the model is unmodified before).
    void NewStraightTower(double top = 2000)
    {
        // Input method 1 leads on to CNewTowerDlg, method 0 to the table of CTowerBodyMainJgDlg.
        ui.AnswerDialogAs<CTowerBodyInputDlg>(CTowerBodyInputDlg::kDialogName, IDOK,
                                              [](CTowerBodyInputDlg& d) { d.m_iInputMethod = 1; });
        ui.AnswerDialogAs<CNewTowerDlg>(CNewTowerDlg::kDialogName, IDOK, [top](CNewTowerDlg& d) {
            // The defaults are checked as well: tests that use this helper rely on body type 0 and
            // change the top opening only.
            EXPECT_EQ(d.m_iBodyType, 0);
            EXPECT_DOUBLE_EQ(d.m_fBodyHeight, 26000);
            d.m_fTopOpening = top;
        });
        doc.OnFileNew();
    }
    void AnswerSaveAs(const std::filesystem::path& path)
    {
        // The path is captured by value because the answer runs later, when the command opens its
        // dialog.
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [path](CFileDialogRecord& d) {
            EXPECT_FALSE(d.m_bOpenFileDialog);
            EXPECT_EQ(d.m_sDefExt.Str(), "vek");
            d.m_sFileName = path.string();
        });
    }

    CScriptedUI ui;
    // The document is built with the tower's address, so the tower is declared before it and
    // destroyed after it.
    CTower tower;
    CVekDoc doc {&tower};
    TestView view {"CVekView"};
    JgZhunJuTable savedGauges {};
};

TEST_F(VekDoc, ConstructionSetsVersionsTitleAndLengthLimit)
{
    EXPECT_EQ(doc.m_sProductTitle.Str(), "Vekora");
    // The file version and the product version are separate numbers; a saved model carries the
    // file version, as the save and open test shows.
    EXPECT_EQ(doc.m_sFileVersion.Str(), "2.71.1.6");
    EXPECT_EQ(doc.m_sProductVersion.Str(), "2.71.1.8");
    EXPECT_EQ(doc.m_nTimer, 0u);
    EXPECT_EQ(doc.m_nUploadValue, 0);
    EXPECT_DOUBLE_EQ(tower.m_fMaxJgLength, 8500.0);
    EXPECT_EQ(doc.GetTower(), &tower);
}

TEST_F(VekDoc, FileNewCancelledInTheFirstDialogChangesNothing)
{
    tower.GenStraightBody(2000, 6000, 30000);
    doc.SetTitle("塔A");
    doc.SetModifiedFlag(true);
    // The model is modified, yet only this dialog is answered: Cancel here ends the command before
    // it gets to the question about saving.
    ui.AnswerDialog(CTowerBodyInputDlg::kDialogName, IDCANCEL);
    doc.OnFileNew();
    EXPECT_EQ(tower.Node.GetNodeNum(), 8);
    EXPECT_EQ(doc.GetTitle().Str(), "塔A");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(VekDoc, FileNewCancelledInTheSecondDialogLeavesAnEmptyTower)
{
    tower.GenStraightBody(2000, 6000, 30000);
    for (int method : {0, 1}) {
        ui.AnswerDialogAs<CTowerBodyInputDlg>(CTowerBodyInputDlg::kDialogName, IDOK,
                                              [method](CTowerBodyInputDlg& d) { d.m_iInputMethod = method; });
        // The second dialog depends on the method chosen in the first. By the time it opens the
        // old model has been dropped, so Cancel does not bring it back.
        ui.AnswerDialog(method == 0 ? CTowerBodyMainJgDlg::kDialogName : CNewTowerDlg::kDialogName, IDCANCEL);
        doc.OnFileNew();
        EXPECT_EQ(tower.Node.GetNodeNum(), 0);
        // An emptied tower is not without elements: it keeps one module.
        EXPECT_EQ(tower.Module.GetNodeNum(), 1);
        EXPECT_EQ(doc.GetTitle().Str(), "无标题");
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(VekDoc, FileNewOfAStraightTowerIsShownAndModified)
{
    NewStraightTower();
    EXPECT_EQ(tower.Node.GetNodeNum(), 8);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 4);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_GE(view.updates, 2); // emptied, then generated
    // The first module took 0x20; the body's handles follow it.
    EXPECT_EQ(tower.Node.GetFirst()->handle, 0x21u);
    // Corners lie at half the opening from the axis: 2000 / 2 = 1000.
    EXPECT_DOUBLE_EQ(tower.Node.GetFirst()->pos.x, 1000);
}

TEST_F(VekDoc, FileNewOfASlopedTowerAndOfWizardRows)
{
    ui.AnswerDialogAs<CTowerBodyInputDlg>(CTowerBodyInputDlg::kDialogName, IDOK,
                                          [](CTowerBodyInputDlg& d) { d.m_iInputMethod = 1; });
    ui.AnswerDialogAs<CNewTowerDlg>(CNewTowerDlg::kDialogName, IDOK,
                                    [](CNewTowerDlg& d) { d.m_iBodyType = CNewTowerDlg::kSlopeBody; });
    doc.OnFileNew();
    // Three levels of four corners give 12 nodes, and the two segments between them have four
    // angles each.
    EXPECT_EQ(tower.Node.GetNodeNum(), 12);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 8);
    // The default slope change: opening 1800 at z 6000.
    EXPECT_DOUBLE_EQ(tower.Node.GetByIndex(1)->pos.x, 900);
    EXPECT_DOUBLE_EQ(tower.Node.GetByIndex(1)->pos.z, 6000);

    // Clears the mark left by the first tower, so that the next File New goes from dialog to
    // dialog without asking about saving.
    doc.SetModifiedFlag(false);
    ui.AnswerDialog(CTowerBodyInputDlg::kDialogName, IDOK);
    ui.AnswerDialogAs<CTowerBodyMainJgDlg>(CTowerBodyMainJgDlg::kDialogName, IDOK, [](CTowerBodyMainJgDlg& d) {
        EXPECT_EQ(d.m_nRowCount, 0);
        // A row is a height, the opening along x and the opening along y.
        d.AddRow(0, 2000, 1600);
        d.AddRow(10000, 3000, 2400);
        d.AddRow(20000, 4000, 3200);
        d.AddRow(30000, 5000, 4000);
    });
    doc.OnFileNew();
    EXPECT_EQ(tower.Node.GetNodeNum(), 16);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 12);
    // Angles are stored segment by segment, four to a segment, so index 4 * 2 + 3 = 11 is the last
    // of the 12. Its end is at half the openings of the last row: 5000 / 2 and 4000 / 2, both
    // negative in quadrant 4.
    CNode* corner = tower.Jg.GetByIndex(4 * 2 + 3)->endNode; // last segment, quadrant 4
    EXPECT_DOUBLE_EQ(corner->pos.x, -2500);
    EXPECT_DOUBLE_EQ(corner->pos.y, -2000);
    EXPECT_DOUBLE_EQ(corner->pos.z, 30000);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(VekDoc, WizardTableHoldsAtMostOneHundredRows)
{
    CTowerBodyMainJgDlg d;
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(d.AddRow(i * 100.0, 2000, 2000));
    // The limit includes the 100th row; the 101st is refused with a message and the count stays at
    // 100.
    EXPECT_FALSE(d.AddRow(1, 1, 1));
    EXPECT_EQ(d.m_nRowCount, 100);
    EXPECT_EQ(ui.LastMessage().Str(), "程序只能处理100个以内的数据");
}

TEST_F(VekDoc, FileNewAsksBeforeDiscardingAModifiedModel)
{
    NewStraightTower();
    ASSERT_TRUE(doc.IsModified());
    // Cancel keeps the model.
    ui.AnswerDialog(CTowerBodyInputDlg::kDialogName, IDOK);
    // The question about saving comes after the first dialog has been accepted and before anything
    // is emptied, so Cancel still keeps all 8 nodes.
    ui.AnswerMessage(IDCANCEL, "无标题");
    doc.OnFileNew();
    EXPECT_EQ(tower.Node.GetNodeNum(), 8);
    EXPECT_TRUE(doc.IsModified());
    // Yes saves it first.
    const std::filesystem::path path = PathOf("first.vek");
    // The four answers follow the order of the command: input method, question, file name (the
    // model has no path yet), then the table, which is cancelled.
    ui.AnswerDialog(CTowerBodyInputDlg::kDialogName, IDOK);
    ui.AnswerMessage(IDYES);
    AnswerSaveAs(path);
    ui.AnswerDialog(CTowerBodyMainJgDlg::kDialogName, IDCANCEL);
    doc.OnFileNew();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(tower.Node.GetNodeNum(), 0);
    // The path belonged to the model just saved; the new tower starts without one.
    EXPECT_EQ(doc.GetPathName(), std::filesystem::path());
}

TEST_F(VekDoc, TowerPropertiesShowCountsAndStoreTheTexts)
{
    NewStraightTower();
    // Differs from the document's own file version, so the dialog is seen to show the version
    // stored in the tower.
    std::strcpy(tower.m_sVersion, "2.60.0.0");
    tower.m_dwUsedLegWord = 0x7; // recounted from the parts: every body part serves leg 1
    doc.SetModifiedFlag(false);
    // Longer than a field on purpose: of the 60 letters the first 49 are kept.
    const std::string longText(60, 'x');
    ui.AnswerDialogAs<CTowerPropDlg>(CTowerPropDlg::kDialogName, IDOK, [&](CTowerPropDlg& d) {
        EXPECT_EQ(d.m_sVersion.Str(), "2.60.0.0");
        EXPECT_EQ(d.m_nJgNum, 4);
        EXPECT_EQ(d.m_nNodeNum, 8);
        EXPECT_EQ(d.m_nLegNum, 1);
        EXPECT_EQ(d.m_nTaNum, 1);
        d.m_sPrjName = "输电工程";
        d.m_sTaType = longText;
        d.m_nTaNum = 12;
        d.m_sTaAlias = "A";
        d.m_sTaStampNo = "钢印";
    });
    doc.OnTowerProperty();
    EXPECT_STREQ(tower.m_sPrjName, "输电工程");
    EXPECT_EQ(std::string(tower.m_sTaType), longText.substr(0, 49));
    EXPECT_EQ(tower.m_nTaNum, 12);
    EXPECT_STREQ(tower.m_sTaAlias, "A");
    EXPECT_STREQ(tower.m_sTaStampNo, "钢印");
    // The texts are saved with the model: a change of them is a change of the model.
    EXPECT_TRUE(doc.IsModified());

    // A field holds 49 bytes of code page 936: 24 full-width characters (48 bytes) whole, and of
    // a longer text the characters that fit.
    const std::string full = "特高压交流输电线路工程双回路耐张转角钢管塔一号段";
    ui.AnswerDialogAs<CTowerPropDlg>(CTowerPropDlg::kDialogName, IDOK, [&](CTowerPropDlg& d) {
        d.m_sPrjName = full;
        // 26 characters need 52 bytes. After 24 of them one byte is free, which cannot hold half a
        // character, so the text ends there.
        d.m_sTaAlias = full + "二号";
        d.m_sTaStampNo = "ＡＢ" + full;
    });
    doc.OnTowerProperty();
    EXPECT_EQ(std::string(tower.m_sPrjName), full);
    EXPECT_EQ(std::string(tower.m_sTaAlias), full);
    // The two wide letters take 4 bytes and 22 more characters take 44, which makes 48. The
    // substring counts UTF-8 bytes instead, three to a character, hence 22 * 3.
    EXPECT_EQ(std::string(tower.m_sTaStampNo), "ＡＢ" + full.substr(0, 22 * 3));
    // The stored text has to come back into the dialog unchanged, or a plain OK would count as an
    // edit.
    ui.AnswerDialogAs<CTowerPropDlg>(CTowerPropDlg::kDialogName, IDOK, [&](CTowerPropDlg& d) {
        EXPECT_EQ(d.m_sPrjName.Str(), full);
    });
    doc.OnTowerProperty();

    // Cancel stores nothing, and OK without a change marks nothing.
    doc.SetModifiedFlag(false);
    ui.AnswerDialogAs<CTowerPropDlg>(CTowerPropDlg::kDialogName, IDCANCEL,
                                     [](CTowerPropDlg& d) { d.m_sPrjName = "别的"; });
    doc.OnTowerProperty();
    EXPECT_EQ(std::string(tower.m_sPrjName), full);
    ui.AnswerDialog(CTowerPropDlg::kDialogName, IDOK);
    doc.OnTowerProperty();
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(VekDoc, FailedPemraImportLeavesTheModelWithItsTitleAndItsMark)
{
    NewStraightTower();
    doc.SetPathName(PathOf("A.vek"), false);
    // With the mark cleared the import has nothing to ask about, so only the file dialog needs an
    // answer.
    doc.SetModifiedFlag(false);
    const int nodes = tower.Node.GetNodeNum();
    ASSERT_GT(nodes, 0);
    // No reader has been set by this test yet, and the import ends in the failure message.
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [this](CFileDialogRecord& d) {
        EXPECT_TRUE(d.m_bOpenFileDialog);
        EXPECT_EQ(d.m_sFileName.Str(), "JgNode");
        EXPECT_EQ(d.m_sDefExt.Str(), "dat");
        EXPECT_EQ(d.m_sFilter.Str(), "角钢节点数据文件(*.dat)|*.dat|所有文件(*.*)|*.*||");
        d.m_sFileName = PathOf("JgNode.dat").string();
    });
    doc.OnImportPemraData();
    EXPECT_EQ(ui.LastMessage().Str(), "铁塔导入失败!");
    EXPECT_EQ(tower.Node.GetNodeNum(), nodes);
    EXPECT_EQ(doc.GetTitle().Str(), "A.vek");
    EXPECT_EQ(doc.GetPathName(), PathOf("A.vek"));
    EXPECT_FALSE(doc.IsModified());
    // The current tower is global, so a failed import has to leave it on the document's tower.
    EXPECT_EQ(CTower::GetCurTower(), &tower);

    // A reader that stops part way leaves nothing of what it built in the model either.
    SetPemraImportReader([](CTower& t, const std::filesystem::path&, IDocView*) {
        t.GenStraightBody(1000, 2000, 3000);
        // A return of 0 means failure, whatever the reader has built by then; the reader in the
        // next test returns 1 for success.
        return 0;
    });
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                         [this](CFileDialogRecord& d) { d.m_sFileName = PathOf("b.dat").string(); });
    doc.OnImportPemraData();
    EXPECT_EQ(ui.LastMessage().Str(), "铁塔导入失败!");
    EXPECT_EQ(tower.Node.GetNodeNum(), nodes);
    EXPECT_EQ(doc.GetTitle().Str(), "A.vek");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(VekDoc, PemraImportRunsTheRegisteredReader)
{
    std::filesystem::path seen;
    IDocView* seenView = nullptr;
    // Records what the import passes on, so the test can tell whether the reader ran, and with
    // which path and view.
    SetPemraImportReader([&](CTower& t, const std::filesystem::path& p, IDocView* v) {
        seen = p;
        seenView = v;
        t.GenStraightBody(1000, 2000, 3000);
        return 1;
    });
    NewStraightTower();
    // The modified model is offered for saving; Cancel ends the import before it starts.
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                         [this](CFileDialogRecord& d) { d.m_sFileName = PathOf("a.dat").string(); });
    // The question follows the file dialog but precedes the reader, which is why the recorded path
    // is still empty afterwards.
    ui.AnswerMessage(IDCANCEL);
    doc.OnImportPemraData();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(tower.Node.GetNodeNum(), 8);

    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                         [this](CFileDialogRecord& d) { d.m_sFileName = PathOf("a.dat").string(); });
    ui.AnswerMessage(IDNO);
    doc.OnImportPemraData();
    EXPECT_EQ(seen, PathOf("a.dat"));
    EXPECT_EQ(seenView, &view);
    // The import replaces the model: 8 nodes before and 8 from the reader would make 16 if they
    // were added.
    EXPECT_EQ(tower.Node.GetNodeNum(), 8);
    EXPECT_TRUE(doc.IsModified());
    // The title is the file name without its extension, and the model counts as modified because
    // it has not been saved as a model file.
    EXPECT_EQ(doc.GetTitle().Str(), "a");
}

TEST_F(VekDoc, SaveAndOpenGiveTheModelBack)
{
    NewStraightTower(2400);
    const std::filesystem::path path = PathOf("tower.vek");
    AnswerSaveAs(path);
    doc.OnFileSave();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle().Str(), "tower.vek");

    // A second tower with another opening, its first corner at x 500, so that the 1200 found after
    // opening can only come from the file.
    NewStraightTower(1000);
    ui.AnswerMessage(IDNO); // the question for the modified new tower
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(tower.Node.GetNodeNum(), 8);
    EXPECT_DOUBLE_EQ(tower.Node.GetFirst()->pos.x, 1200);
    EXPECT_STREQ(tower.m_sVersion, "2.71.1.6");
    EXPECT_EQ(CTower::GetCurTower(), &tower);
}

// What a failed open must leave as it was.
struct ModelState {
    int nodes;
    double firstX;
    std::string version;
    // Taken from the global gauge table, not from the tower: a failed open must not leave the
    // file's table there either.
    uint16_t gaugeRows;
    std::string title;
    std::filesystem::path path;
    bool modified;
    // The defaulted comparison covers each member, so a field added here is compared as soon as
    // Capture fills it.
    bool operator==(const ModelState&) const = default;
};

ModelState Capture(CTower& t, CVekDoc& d)
{
    // The first node is read only when there is one; an empty tower is recorded as 0.0. The exact
    // comparison of doubles is fine, since the value is copied and not computed.
    return ModelState {t.Node.GetNodeNum(), t.Node.GetNodeNum() ? t.Node.GetFirst()->pos.x : 0.0, t.m_sVersion,
                       JgZhunJuTbl.rowCount, d.GetTitle().Str(), d.GetPathName(), d.IsModified()};
}

TEST_F(VekDoc, FailedOpensLeaveTheModelAsItWas)
{
    // A good file to damage in several ways.
    NewStraightTower(2400);
    const std::filesystem::path good = PathOf("good.vek");
    AnswerSaveAs(good);
    doc.OnFileSave();
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(good, bytes));

    struct Damage {
        // Serves as the file name too, so it has to differ from row to row.
        const char* name;
        std::string content;
        const char* message; // empty: any clear text
    };
    std::string otherTitle = bytes;
    // Byte 0 holds the length of the title, so byte 1 is its first letter.
    otherTitle[1] = 'X';
    std::string higher = bytes;
    // The new text is as long as the old one, so the length stored before it still fits and only
    // the version is wrong.
    higher.replace(higher.find("2.71.1.6"), 8, "2.71.1.9");
    std::string badCount = bytes;
    // The count begins 8 bytes before the end. Read as four little-endian bytes, index 3 is the
    // highest: a count of 0 would become 0x7F000000, or 2130706432.
    badCount[badCount.size() - 8 + 3] = 0x7F; // the welded-assembly count
    const Damage damages[] = {
        {"title", otherTitle, "非预期的文件格式，文件打开失败!"},
        {"version", higher, "此文件版本号太高,不能读取此文件"},
        {"truncated", bytes.substr(0, bytes.size() * 2 / 3), ""},
        {"count", badCount, ""},
        {"empty", "", ""},
    };

    // The model in the document: another tower, modified, with a gauge table of its own.
    NewStraightTower(1000);
    JgZhunJuTbl.rowCount = 3;
    std::strcpy(tower.m_sVersion, "2.60.0.0");
    const ModelState before = Capture(tower, doc);
    for (const Damage& d : damages) {
        const std::filesystem::path path = PathOf((std::string(d.name) + ".vek").c_str());
        ASSERT_TRUE(WriteFileAtomically(path, d.content));
        ui.AnswerMessage(IDNO); // do not save the modified model first
        // Drops the events recorded so far but not the answer queued above, so the messages
        // counted below belong to this open alone.
        ui.ClearEvents();
        EXPECT_FALSE(doc.OpenDocumentFile(path)) << d.name;
        const auto messages = ui.Messages();
        // An assertion that stops the test, because messages[1] is read next.
        ASSERT_EQ(messages.size(), 2u) << d.name; // the question, then one failure message
        // The refusal names the file and says why.
        EXPECT_NE(messages[1].Find(path.string().c_str()), -1) << messages[1].Str();
        // For some kinds of damage the wording is left open and only a text that is not empty is
        // required.
        if (*d.message)
            EXPECT_NE(messages[1].Find(d.message), -1) << messages[1].Str();
        else
            EXPECT_FALSE(messages[1].IsEmpty()) << d.name;
        // One snapshot serves all the files: the model stays modified after each refusal, so each
        // open asks its question again.
        EXPECT_EQ(Capture(tower, doc), before) << d.name;
        EXPECT_EQ(CTower::GetCurTower(), &tower) << d.name;
    }
    // A missing file fails the same way.
    ui.AnswerMessage(IDNO);
    EXPECT_FALSE(doc.OpenDocumentFile(PathOf("missing.vek")));
    EXPECT_EQ(Capture(tower, doc), before);
}

TEST_F(VekDoc, FailedSaveKeepsTheFileAndTheModifiedFlag)
{
    NewStraightTower();
    const std::filesystem::path path = PathOf("keep.vek");
    // An existing file at the target shows whether a failing save touches it.
    ASSERT_TRUE(WriteFileAtomically(path, std::string("old content")));
    // A joint whose record cannot be written (a text with no code page 936 form) fails the save.
    CJoint* joint = tower.Joint.Add(true);
    joint->AppendJgHandle(0x21, 'A');
    std::strcpy(tower.m_sPrjName, "\xF0\x9F\x98\x80"); // an emoji: no code page 936 form
    ui.AnswerMessage(IDYES);
    AnswerSaveAs(path);
    // Goes through the question and the file name to the save itself, which fails; neither the
    // file nor the modified mark may change.
    doc.SaveModified();
    std::string content;
    ASSERT_TRUE(ReadWholeFile(path, content));
    EXPECT_EQ(content, "old content");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(ui.LastMessage().IsEmpty());
}

TEST_F(VekDoc, GetViewFindsTheFirstViewOfAClass)
{
    TestView tree("CTowerTreeView");
    // Has a class name of its own and passes for a CVekView through its base.
    TestView derived("CSpecialView", "CVekView");
    doc.AddView(&tree);
    doc.AddView(&derived);
    // The derived view would match too, but the fixture added its view earlier.
    EXPECT_EQ(doc.GetView("CVekView"), &view);
    EXPECT_EQ(doc.GetView("CTowerTreeView"), &tree);
    EXPECT_EQ(doc.GetView("CNoSuchView"), nullptr);
    // With the first match removed, the search goes on to the derived view.
    doc.RemoveView(&view);
    EXPECT_EQ(doc.GetView("CVekView"), &derived);
}

TEST_F(VekDoc, StopAutoSaveTimerOnlyWhenTheIntervalIsZero)
{
    std::vector<uint32_t> killed;
    doc.SetKillTimerHandler([&](uint32_t id) { killed.push_back(id); });
    // The settings are global, so the interval is put back at the end of the test.
    const int32_t interval = sys.autoSaveInterval;
    doc.m_nTimer = 7;
    sys.autoSaveInterval = 120000;
    doc.StopAutoSaveTimer();
    // An interval other than zero leaves the timer running, with its number kept.
    EXPECT_EQ(doc.m_nTimer, 7u);
    sys.autoSaveInterval = 0;
    doc.StopAutoSaveTimer();
    // The first call has set the number to 0, so this one finds no timer and the handler sees 7
    // only once.
    doc.StopAutoSaveTimer();
    EXPECT_EQ(killed, (std::vector<uint32_t> {7}));
    EXPECT_EQ(doc.m_nTimer, 0u);
    sys.autoSaveInterval = interval;
}

TEST_F(VekDoc, ClientModeOffersTheUploadAndFileSaveUploads)
{
    modeltest::ScriptedSession session;
    // Client mode lasts as long as this object, that is, to the end of the test.
    CClientSessionScope client(&session);
    int uploads = 0;
    bool uploadWorks = true;
    // The flag is captured by reference, so changing uploadWorks later changes the result of the
    // handler already set.
    doc.SetUploadHandler([&](CVekDoc&) {
        ++uploads;
        return uploadWorks;
    });
    doc.SetModifiedFlag(true);
    ui.AnswerMessage(IDCANCEL, "是否将修改后的数据存储到服务器？");
    // False tells the caller not to go on; nothing was uploaded and the mark stays.
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_TRUE(doc.IsModified());
    ui.AnswerMessage(IDYES, "是否将修改后的数据存储到服务器？");
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(uploads, 1);
    doc.SetModifiedFlag(true);
    // File Save uploads at once, without a question or a file dialog, and clears the mark when the
    // upload works.
    doc.OnFileSave();
    EXPECT_EQ(uploads, 2);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.SaveModified()); // not modified: no question
    // A failed upload (it reports itself) keeps the modified flag, so the changes are not lost
    // by closing: the close is refused.
    uploadWorks = false;
    doc.SetModifiedFlag(true);
    doc.OnFileSave();
    EXPECT_EQ(uploads, 3);
    EXPECT_TRUE(doc.IsModified());
    // It offers to keep them in a file instead; declined, the close is refused.
    ui.AnswerMessage(IDYES, "是否将修改后的数据存储到服务器？");
    ui.AnswerMessage(IDNO, "是否另存为文件？");
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(VekDoc, DocumentCommandsOfOtherSubsystemsRunTheirHandlers)
{
    std::vector<int> ran;
    // Handlers are found by command number; setting one replaces nothing in the commands that have
    // none.
    doc.SetCommandHandler(33006, [&](CVekDoc&) { ran.push_back(33006); });
    // The thrown text does not leave the command: it ends up as a message to the user.
    doc.SetCommandHandler(32965, [&](CVekDoc&) { throw CString("未实现"); });
    doc.OnExcelMatTable();
    doc.OnTextMatTable(); // no handler: nothing
    doc.OnImportRoxaData();
    doc.OnXmlLsTable();
    EXPECT_EQ(ran, (std::vector<int> {33006}));
    EXPECT_EQ(ui.LastMessage().Str(), "未实现");
}

} // namespace
