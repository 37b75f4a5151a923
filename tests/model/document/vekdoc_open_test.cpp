// CVekDoc File Open: the file is read once, into a scratch tower whose model the document's tower takes over.
#include "model/base/client_mode.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "model/file/towerfile.h"
#include "model/document/vekdoc.h"
#include "towerfile_bytes.h"
#include "model_session.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "platform/temporary_files.h"
#include "platform/scripted_ui.h"
#include "ended_process.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

class CountingView : public IDocView {
public:
    const char* GetViewClassName() const override { return "CVekView"; }
    void OnUpdate(IDocView*, intptr_t, void*) override
    {
        ++updates;
        // Whatever a view looks at while it updates is the document's tower.
        currentAtUpdate = CTower::GetCurTower();
    }
    int updates = 0;
    CTower* currentAtUpdate = nullptr;
};

class VekDocOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        savedGauges = JgZhunJuTbl;
        savedCurrent = CTower::SetCurTower(&tower);
        doc.AddView(&view);
    }
    void TearDown() override
    {
        JgZhunJuTbl = savedGauges;
        CTower::SetCurTower(savedCurrent);
    }

    // A file of a tower with n nodes, an angle on the first two with a bolt, and texts.
    std::filesystem::path WriteModel(const char* name, int nodes, const char* project)
    {
        CTower source;
        CTower* previous = CTower::SetCurTower(&source);
        for (int i = 0; i < nodes; ++i)
            source.Node.Add(true)->pos.Set(100.0 * (i + 1), 0, 0);
        CLsPart* bolt = source.Ls.Add(true);
        CJgPart* jg = source.Jg.Add(true);
        jg->startNode = source.Node.GetFirst();
        jg->endNode = source.Node.GetNext();
        jg->lsRefList->Append(bolt, 1);
        std::strcpy(source.m_sPrjName, project);
        const std::filesystem::path path = vektest::Home() / name;
        CArchive ar(CArchive::store, path);
        SaveTowerFile(ar, source, CVekDoc::kProductTitle, CVekDoc::kFileVersion);
        ar.Close();
        CTower::SetCurTower(previous);
        return path;
    }

    CScriptedUI ui;
    CTower tower;
    CVekDoc doc {&tower};
    CountingView view;
    JgZhunJuTable savedGauges {};
    CTower* savedCurrent = nullptr;
};

TEST_F(VekDocOpen, TheFileIsReadOnceAndTheModelTakesItsObjects)
{
    const std::filesystem::path path = WriteModel("four.vek", 4, "四节点");
    tower.Node.Add(true);  // an old model with a node of its own
    tower.DispNodeSet.Append(tower.Node.GetFirst());

    const uint64_t before = ModelFileReadCount();
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(ModelFileReadCount() - before, 1u);

    EXPECT_EQ(tower.Node.GetNodeNum(), 4);
    EXPECT_EQ(tower.DispNodeSet.GetNodeNum(), 0);
    EXPECT_STREQ(tower.m_sPrjName, "四节点");
    EXPECT_STREQ(tower.m_sVersion, CVekDoc::kFileVersion);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(tower.IsModified(), 0);
    EXPECT_EQ(CTower::GetCurTower(), &tower);
    EXPECT_GE(view.updates, 1);
    EXPECT_EQ(view.currentAtUpdate, &tower);

    // The objects are the tower's: lookups, references between them, modified marks, links.
    CJgPart* jg = tower.Jg.GetFirst();
    ASSERT_NE(jg, nullptr);
    EXPECT_EQ(tower.FromHandle(jg->startNode->handle), jg->startNode);
    EXPECT_EQ(jg->lsRefList->GetFirst()->GetLsPtr(), tower.Ls.GetFirst());
    for (CNode& n : tower.Node)
        EXPECT_EQ(n.modifiedFlag, &tower.m_bModified);
    EXPECT_EQ(jg->modifiedFlag, &tower.m_bModified);
    jg->MarkModified();
    EXPECT_EQ(tower.IsModified(), 1);
    const uint32_t next = tower.m_dwHandleCounter;
    EXPECT_EQ(tower.Node.Add(true)->handle, next);
}

// After a read the handle counter is one more than the larger of 0x20 plus the elements that took
// a provisional handle and the largest stored handle. The default tower: its module 0x20 took one
// (0x21), so 0x22. Four nodes, a bolt and an angle: module, nodes and angle took six (0x26), the
// largest handle is the angle's 0x26, so 0x27.
TEST_F(VekDocOpen, TheHandleCounterFollowsTheFileAfterOpening)
{
    struct Case {
        const char* file;
        int nodes;
        uint32_t counter;
    } cases[] = {{"default.vek", -1, 0x22}, {"four.vek", 4, 0x27}};
    for (const Case& c : cases) {
        std::filesystem::path path;
        if (c.nodes < 0) {
            CTower source;
            CTower* previous = CTower::SetCurTower(&source);
            path = vektest::Home() / c.file;
            CArchive ar(CArchive::store, path);
            SaveTowerFile(ar, source, CVekDoc::kProductTitle, CVekDoc::kFileVersion);
            ar.Close();
            CTower::SetCurTower(previous);
        } else {
            path = WriteModel(c.file, c.nodes, "计数");
        }
        ASSERT_TRUE(doc.OnOpenDocument(path)) << c.file;
        EXPECT_EQ(tower.m_dwHandleCounter, c.counter) << c.file;
        ASSERT_EQ(tower.Module.GetNodeNum(), 1);
        EXPECT_EQ(tower.Module.GetFirst()->handle, 0x20u);
    }
}

TEST_F(VekDocOpen, OpeningAgainReplacesTheModelAndAFailureKeepsIt)
{
    ASSERT_TRUE(doc.OnOpenDocument(WriteModel("five.vek", 5, "五")));
    ASSERT_TRUE(doc.OnOpenDocument(WriteModel("three.vek", 3, "三")));
    EXPECT_EQ(tower.Node.GetNodeNum(), 3);
    EXPECT_STREQ(tower.m_sPrjName, "三");

    // A damaged file: read once (into the scratch tower), the model untouched.
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(vektest::Home() / "five.vek", bytes));
    const std::filesystem::path cut = vektest::Home() / "cut.vek";
    ASSERT_TRUE(WriteFileAtomically(cut, bytes.substr(0, bytes.size() / 2)));
    CNode* first = tower.Node.GetFirst();
    const uint64_t before = ModelFileReadCount();
    EXPECT_FALSE(doc.OnOpenDocument(cut));
    EXPECT_EQ(ModelFileReadCount() - before, 1u);
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(tower.Node.GetNodeNum(), 3);
    EXPECT_EQ(tower.Node.GetFirst(), first);
    EXPECT_EQ(first->modifiedFlag, &tower.m_bModified);
    EXPECT_EQ(CTower::GetCurTower(), &tower);
}

// What an older file lacks keeps the model's values, as when the model read the file itself: a
// file of "1.00.00.12" has no header texts and no tower count, and no datum items, whose number
// pools the open therefore leaves as they were.
TEST_F(VekDocOpen, WhatAnOlderFileLacksKeepsTheModelsValues)
{
    towerfiletest::FileContent f;
    f.version = "1.00.00.12";
    f.usedLegWord = 3;
    const vektest::Bytes bytes = towerfiletest::FileBytes(f);
    const std::filesystem::path path = vektest::Home() / "old.vek";
    ASSERT_TRUE(WriteFileAtomically(path, std::string(bytes.data.begin(), bytes.data.end())));

    std::strcpy(tower.m_sPrjName, "保留");
    std::strcpy(tower.m_sTaStampNo, "S1");
    tower.m_nTaNum = 6;
    tower.NoPool.FindPool(NO_POOL_DATUM_POINT)->SetNoState(5, 1);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_STREQ(tower.m_sVersion, "1.00.00.12");
    EXPECT_EQ(tower.m_dwUsedLegWord, 3u);
    EXPECT_STREQ(tower.m_sPrjName, "保留");
    EXPECT_STREQ(tower.m_sTaStampNo, "S1");
    EXPECT_EQ(tower.m_nTaNum, 6);
    bool used = false;
    for (const CNoPoolEntry& e : tower.NoPool.FindPool(NO_POOL_DATUM_POINT)->entries)
        used = used || (e.number == 5 && e.inUse);
    EXPECT_TRUE(used);
    EXPECT_EQ(tower.Module.GetNodeNum(), 1);
}

// In client mode the model's lists take handles from the server: the model reads the file itself
// once the scratch read showed it sound.
TEST_F(VekDocOpen, ClientModeReadsIntoTheModelAfterTheCheck)
{
    const std::filesystem::path path = WriteModel("client.vek", 3, "客户");
    modeltest::ScriptedSession session;
    for (uint32_t h = 0x500; h < 0x600; ++h)
        session.replies.push_back(h);
    CClientSessionScope client(&session);
    CTower shared;
    CTower::SetCurTower(&shared);
    CVekDoc clientDoc(&shared);
    const int requestsBefore = session.requests;
    const uint64_t before = ModelFileReadCount();
    ASSERT_TRUE(clientDoc.OnOpenDocument(path));
    EXPECT_EQ(ModelFileReadCount() - before, 2u);
    EXPECT_GT(session.requests, requestsBefore);
    EXPECT_EQ(shared.Node.GetNodeNum(), 3);
    EXPECT_STREQ(shared.m_sPrjName, "客户");
    EXPECT_EQ(shared.Node.GetFirst()->modifiedFlag, &shared.m_bModified);
    CTower::SetCurTower(&tower);
}

} // namespace

// File Open of something that is not a regular file (a device that never ends, a FIFO nobody
// writes) is refused at once with the open failure, and the model stays as it was.
TEST_F(VekDocOpen, WhatIsNotARegularFileIsRefused)
{
    ASSERT_TRUE(doc.OnOpenDocument(WriteModel("three.vek", 3, "三")));
    const std::filesystem::path fifo = vektest::Home() / "pipe.vek";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& path : {std::filesystem::path("/dev/zero"), fifo}) {
        ui.ClearEvents();
        const uint64_t before = ModelFileReadCount();
        EXPECT_FALSE(doc.OnOpenDocument(path)) << path;
        EXPECT_EQ(ModelFileReadCount(), before) << path;
        ASSERT_EQ(ui.Messages().size(), 1u) << path;
        EXPECT_EQ(ui.LastMessage().Str(), "无法打开文件" + path.string() + ":这不是一个普通文件");
        EXPECT_EQ(tower.Node.GetNodeNum(), 3) << path;
    }
}

// A save killed while it wrote its temporary file left ".<name>.<pid>.<n>.tmp" beside the model;
// opening the model clears those of ended processes, and so does the next save.
TEST_F(VekDocOpen, StaleTemporaryFilesOfTheModelAreCleared)
{
    const std::filesystem::path path = WriteModel("tower.vek", 3, "三");
    const std::filesystem::path home = vektest::Home();
    const std::string dead = std::to_string(vektest::EndedProcessId());
    const std::filesystem::path stale[] = {home / (".tower.vek." + dead + ".0.tmp"),
                                           home / (".tower.vek." + dead + ".1.tmp")};
    const std::filesystem::path living = home / (".tower.vek." + std::to_string(::getppid()) + ".0.tmp");
    const std::filesystem::path otherModel = home / (".other.vek." + dead + ".0.tmp");
    for (const std::filesystem::path& p : {stale[0], living, otherModel})
        ASSERT_TRUE(WriteFileAtomically(p, std::string(4096, 'x')));

    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_FALSE(std::filesystem::exists(stale[0]));
    EXPECT_TRUE(std::filesystem::exists(living));
    EXPECT_TRUE(std::filesystem::exists(otherModel));

    ASSERT_TRUE(WriteFileAtomically(stale[1], std::string("y")));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(std::filesystem::exists(stale[1]));
    EXPECT_TRUE(std::filesystem::exists(living));
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(tower.Node.GetNodeNum(), 3);
}

namespace {

// The kinds of the events shown, in order, of the progress windows and the messages.
std::vector<UIEvent::Kind> WindowsAndMessages(const CScriptedUI& ui)
{
    std::vector<UIEvent::Kind> kinds;
    for (const UIEvent& e : ui.Events()) {
        if (e.kind == UIEvent::progressBegin || e.kind == UIEvent::progressEnd || e.kind == UIEvent::message)
            kinds.push_back(e.kind);
    }
    return kinds;
}

} // namespace

// A file of another kind or of a newer version is refused by its head: its body is never read,
// however large it is, and the model stays.
TEST_F(VekDocOpen, AFileIsRefusedByItsHeadBeforeItIsRead)
{
    const std::filesystem::path kept = WriteModel("kept.vek", 3, "原工程");
    ASSERT_TRUE(doc.OpenDocumentFile(kept));
    // A gigabyte of zeros that takes no room on the disk.
    const std::filesystem::path zeros = vektest::Home() / "zeros.vek";
    ASSERT_TRUE(WriteFileAtomically(zeros, std::string()));
    std::filesystem::resize_file(zeros, uintmax_t(1) << 30);
    const std::filesystem::path newer = vektest::Home() / "newer.vek";
    ASSERT_TRUE(WriteFileAtomically(newer, std::string("\x06Vekora\x07" "9.0.0.0", 15) + std::string(64, '\0')));
    const std::pair<std::filesystem::path, const char*> refused[] = {
        { zeros, "非预期的文件格式，文件打开失败!" },
        { newer, "此文件版本号太高,不能读取此文件" },
    };
    // The most memory the process ever held, in kilobytes.
    const auto peak = [] {
        rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        return int64_t(usage.ru_maxrss);
    };
    for (const auto& [path, message] : refused) {
        ui.ClearEvents();
        const uint64_t reads = ModelFileReadCount();
        const int64_t held = peak();
        EXPECT_FALSE(doc.OpenDocumentFile(path));
        EXPECT_EQ(ModelFileReadCount(), reads) << path;
        // Read whole, the zeros would have taken a gigabyte.
        EXPECT_LT(peak() - held, 256 * 1024) << path;
        // The refusal names the file.
        EXPECT_EQ(ui.Messages(), std::vector<CString> { FormatText("文件%s不能打开:\n%s", path.string(), message) }) << path;
        EXPECT_EQ(doc.GetPathName(), kept);
        EXPECT_EQ(tower.Node.GetNodeNum(), 3);
        EXPECT_STREQ(tower.m_sPrjName, "原工程");
    }
}

// The refusal of a damaged file stands alone: the "打开文件..." window has gone before it is said.
TEST_F(VekDocOpen, TheOpeningWindowHasGoneBeforeARefusalIsSaid)
{
    const std::filesystem::path whole = WriteModel("whole.vek", 20, "工程");
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(whole, bytes));
    const std::filesystem::path cut = vektest::Home() / "cut.vek";
    ASSERT_TRUE(WriteFileAtomically(cut, bytes.substr(0, bytes.size() * 2 / 3)));
    EXPECT_FALSE(doc.OpenDocumentFile(cut));
    EXPECT_EQ(WindowsAndMessages(ui),
              (std::vector<UIEvent::Kind> { UIEvent::progressBegin, UIEvent::progressEnd, UIEvent::message }));
}

// Saving shows its progress while the model is written, and a failure is said once the window
// has gone, in the interface's language.
TEST_F(VekDocOpen, SavingShowsItsProgressAndSaysAFailureInChinese)
{
    WriteModel("source.vek", 50, "工程");
    ASSERT_TRUE(doc.OpenDocumentFile(vektest::Home() / "source.vek"));
    ui.ClearEvents();
    ASSERT_TRUE(doc.OnSaveDocument(vektest::Home() / "saved.vek"));
    const auto begun = ui.EventsOf(UIEvent::progressBegin);
    ASSERT_EQ(begun.size(), 1u);
    EXPECT_EQ(begun[0].text, CString("保存文件..."));
    EXPECT_GT(ui.EventsOf(UIEvent::progressSet).size(), 2u);
    EXPECT_EQ(ui.EventsOf(UIEvent::progressEnd).size(), 1u);

    ui.ClearEvents();
    doc.SetModifiedFlag(true);
    EXPECT_FALSE(doc.OnSaveDocument(vektest::Home() / "no such folder" / "saved.vek"));
    EXPECT_EQ(WindowsAndMessages(ui),
              (std::vector<UIEvent::Kind> { UIEvent::progressBegin, UIEvent::progressEnd, UIEvent::message }));
    const CString said = ui.LastMessage();
    EXPECT_NE(said.Find("文件或文件夹不存在"), -1) << said.Str();
    EXPECT_EQ(said.Find("No such file"), -1) << said.Str();
    EXPECT_TRUE(doc.IsModified());
}
