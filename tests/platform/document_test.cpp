// CDocument: views, title and path, the save question, save through a temporary file, open and its failures.
#include "platform/document.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A document of one text line; Serialize can be made to fail half way.
class TextDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteString(text);
            if (failStore)
                throw CString("写入失败");
            return;
        }
        text = ar.ReadString();
        if (text == "bad")
            throw CString("坏数据");
    }
    void DeleteContents() override
    {
        text.Empty();
        ++deletes;
    }
    CString text;
    bool failStore = false;
    int deletes = 0;
};

class View : public IDocView {
public:
    const char* GetViewClassName() const override { return "CTextView"; }
    void OnUpdate(IDocView* sender, intptr_t hint, void*) override
    {
        senders.push_back(sender);
        hints.push_back(hint);
    }
    void OnTitleChanged() override { ++titles; }
    std::vector<IDocView*> senders;
    std::vector<intptr_t> hints;
    int titles = 0;
};

class Document : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        doc.SetFileFilter("文本(*.txd)|*.txd||", "txd");
    }
    std::filesystem::path PathOf(const char* name) { return vektest::Home() / name; }
    std::string Content(const std::filesystem::path& p)
    {
        std::string s;
        EXPECT_TRUE(ReadWholeFile(p, s));
        return s;
    }
    void AnswerSaveAs(const std::string& name)
    {
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [this, name](CFileDialogRecord& d) {
            EXPECT_FALSE(d.m_bOpenFileDialog);
            EXPECT_EQ(d.m_sDefExt.Str(), "txd");
            d.m_sFileName = PathOf(name.c_str()).string();
        });
    }

    CScriptedUI ui;
    TextDoc doc;
};

TEST_F(Document, ViewsAreToldOfChangesExceptTheSender)
{
    View a, b;
    doc.AddView(&a);
    doc.AddView(&b);
    doc.AddView(&a); // once only
    EXPECT_EQ(doc.GetViews().size(), 2u);
    doc.UpdateAllViews(&a, 5);
    EXPECT_TRUE(a.senders.empty());
    ASSERT_EQ(b.senders.size(), 1u);
    EXPECT_EQ(b.senders[0], &a);
    EXPECT_EQ(b.hints[0], 5);
    EXPECT_EQ(doc.GetView("CTextView"), &a);
    doc.RemoveView(&a);
    EXPECT_EQ(doc.GetView("CTextView"), &b);
    doc.SetTitle("标题");
    EXPECT_EQ(b.titles, 1);
}

TEST_F(Document, NewDocumentIsEmptyUntitledAndUnmodified)
{
    doc.text = "x";
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.text.IsEmpty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle().Str(), "无标题");
    EXPECT_TRUE(doc.GetPathName().empty());
}

TEST_F(Document, SaveAsAddsTheExtensionAndTakesThePath)
{
    std::vector<std::filesystem::path> recent;
    doc.SetRecentFileHandler([&](const std::filesystem::path& p) { recent.push_back(p); });
    doc.text = "内容";
    doc.SetModifiedFlag();
    AnswerSaveAs("first");
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_EQ(doc.GetPathName(), PathOf("first.txd"));
    EXPECT_EQ(doc.GetTitle().Str(), "first.txd");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(recent, (std::vector<std::filesystem::path> {PathOf("first.txd")}));
    // A document with a path saves there without asking.
    doc.text = "更新";
    EXPECT_TRUE(doc.DoFileSave());
    TextDoc other;
    ASSERT_TRUE(other.OnOpenDocument(PathOf("first.txd")));
    EXPECT_EQ(other.text.Str(), "更新");
}

// Save As opens in the model's folder under its title, or for a model never saved in the working
// folder (the user's home folder while none is set) under the document's title, whatever folder
// the program runs in. Opening or saving a model makes its folder the working folder.
TEST_F(Document, SaveAsOffersTheModelsFolderAndTitle)
{
    const std::filesystem::path home = vektest::Home() / "家";
    std::filesystem::create_directories(home);
    const char* before = std::getenv("HOME");
    const std::string saved = before ? before : "";
    setenv("HOME", home.c_str(), 1);
    SetWorkingFolder({});
    auto answer = [&](const char* name) {
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                             [&, name](CFileDialogRecord& d) { d.m_sFileName = PathOf(name).string(); });
    };
    auto lastOffer = [&] { return ui.EventsOf(UIEvent::dialog).back(); };
    answer("new.txd");
    EXPECT_TRUE(doc.DoSave({}, true));
    EXPECT_EQ(lastOffer().folder, home);
    EXPECT_EQ(lastOffer().initial.Str(), "无标题.txd");
    std::filesystem::create_directories(PathOf("sub"));
    doc.SetPathName(PathOf("sub/model.txd"), false);
    answer("copy.txd");
    EXPECT_TRUE(doc.DoSave({}, true));
    EXPECT_EQ(lastOffer().folder, PathOf("sub"));
    EXPECT_EQ(lastOffer().initial.Str(), "model.txd");
    // Saved as copy.txd beside the test's files: a new model is offered there.
    EXPECT_EQ(GetWorkingFolder(), PathOf("copy.txd").parent_path());
    doc.OnNewDocument();
    answer("n2.txd");
    EXPECT_TRUE(doc.DoSave({}, true));
    EXPECT_EQ(lastOffer().folder, PathOf("copy.txd").parent_path());
    // An opened model's folder becomes the working folder.
    std::filesystem::create_directories(PathOf("opened"));
    ASSERT_TRUE(doc.OnSaveDocument(PathOf("opened/o.txd")));
    ASSERT_TRUE(doc.OpenDocumentFile(PathOf("opened/o.txd")));
    EXPECT_EQ(GetWorkingFolder(), PathOf("opened"));
    SetWorkingFolder({});
    if (before)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(Document, FailedSaveKeepsThePreviousFile)
{
    const std::filesystem::path path = PathOf("keep.txd");
    ASSERT_TRUE(WriteFileAtomically(path, std::string("previous")));
    doc.text = "new";
    doc.failStore = true;
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_EQ(ui.LastMessage().Str(), "写入失败");
    EXPECT_EQ(Content(path), "previous");
    EXPECT_TRUE(doc.IsModified());
    // Nothing but the target is left in its folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(vektest::Home()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
    // A folder that does not exist cannot be written either; the message is shown once.
    ui.ClearEvents();
    EXPECT_FALSE(doc.OnSaveDocument(PathOf("no/such/folder.txd")));
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(Document, SaveQuestionYesNoCancel)
{
    EXPECT_TRUE(doc.SaveModified()); // unmodified: no question
    doc.SetModifiedFlag();
    ui.AnswerMessage(IDCANCEL, "无标题");
    EXPECT_FALSE(doc.SaveModified());
    ui.AnswerMessage(IDNO);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(doc.IsModified());
    ui.AnswerMessage(IDYES);
    AnswerSaveAs("q.txd");
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_FALSE(doc.IsModified());
    // Yes with a cancelled save-as dialog stops as Cancel does.
    doc.SetModifiedFlag();
    doc.SetPathName(std::filesystem::path(), false);
    ui.AnswerMessage(IDYES);
    ui.AnswerDialog(CFileDialogRecord::kDialogName, IDCANCEL);
    EXPECT_FALSE(doc.SaveModified());
    const auto questions = ui.EventsOf(UIEvent::message);
    ASSERT_FALSE(questions.empty());
    EXPECT_EQ(questions[0].flags & MB_TYPEMASK, MB_YESNOCANCEL);
}

TEST_F(Document, OpenReadsTakesThePathAndClearsTheFlag)
{
    doc.text = "保存的";
    ASSERT_TRUE(doc.OnSaveDocument(PathOf("a.txd")));
    TextDoc reader;
    reader.SetModifiedFlag();
    ui.AnswerMessage(IDNO);
    ASSERT_TRUE(reader.OpenDocumentFile(PathOf("a.txd")));
    EXPECT_EQ(reader.text.Str(), "保存的");
    EXPECT_FALSE(reader.IsModified());
    EXPECT_EQ(reader.GetPathName(), PathOf("a.txd"));
    EXPECT_EQ(reader.GetTitle().Str(), "a.txd");
}

TEST_F(Document, FailedOpenThatDiscardedTheContentsLeavesANewDocument)
{
    doc.text = "bad";
    ASSERT_TRUE(doc.OnSaveDocument(PathOf("bad.txd")));
    TextDoc reader;
    reader.text = "mine";
    reader.SetPathName(PathOf("mine.txd"), false);
    EXPECT_FALSE(reader.OpenDocumentFile(PathOf("bad.txd")));
    EXPECT_EQ(ui.LastMessage().Str(), "坏数据");
    EXPECT_TRUE(reader.text.IsEmpty());
    EXPECT_TRUE(reader.GetPathName().empty());
    EXPECT_EQ(reader.GetTitle().Str(), "无标题");
    EXPECT_FALSE(reader.IsModified());
}

TEST_F(Document, MissingFileLeavesTheDocumentAlone)
{
    TextDoc reader;
    reader.text = "mine";
    reader.SetPathName(PathOf("mine.txd"), false);
    reader.SetModifiedFlag();
    ui.AnswerMessage(IDNO);
    EXPECT_FALSE(reader.OpenDocumentFile(PathOf("missing.txd")));
    EXPECT_EQ(reader.text.Str(), "mine");
    EXPECT_EQ(reader.deletes, 0);
    EXPECT_EQ(reader.GetPathName(), PathOf("mine.txd"));
    EXPECT_TRUE(reader.IsModified());
    EXPECT_FALSE(ui.LastMessage().IsEmpty());
}

TEST_F(Document, CancelledQuestionDoesNotOpen)
{
    doc.text = "x";
    ASSERT_TRUE(doc.OnSaveDocument(PathOf("x.txd")));
    TextDoc reader;
    reader.text = "mine";
    reader.SetModifiedFlag();
    ui.AnswerMessage(IDCANCEL);
    EXPECT_FALSE(reader.OpenDocumentFile(PathOf("x.txd")));
    EXPECT_EQ(reader.text.Str(), "mine");
}

} // namespace

// Two windows on one file: the later save would silently throw the other's work away. Each
// answer of the question, and the saves that ask nothing.
TEST_F(Document, SavingOverAFileChangedSinceItWasReadAsksFirst)
{
    const std::filesystem::path path = PathOf("shared.txd");
    doc.text = "first";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    TextDoc other;
    other.SetFileFilter("文本(*.txd)|*.txd||", "txd");
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    ASSERT_TRUE(other.OpenDocumentFile(path));

    // Saving one's own file again and again asks nothing.
    doc.text = "mine";
    ASSERT_TRUE(doc.DoFileSave());
    doc.text = "mine again";
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(ui.Messages().empty());

    // The other window's save finds the file changed: Cancel writes nothing.
    other.text = "theirs, longer";
    other.SetModifiedFlag();
    ui.AnswerMessage(IDCANCEL, "已被其他程序修改");
    EXPECT_FALSE(other.DoFileSave());
    EXPECT_NE(Content(path).find("mine again"), std::string::npos);
    EXPECT_TRUE(other.IsModified());
    const auto asked = ui.EventsOf(UIEvent::message);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].flags & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_NE(asked[0].text.Find(path.string().c_str()), -1);

    // No saves under another name, which becomes the document's file; the shared one stays.
    ui.AnswerMessage(IDNO, "已被其他程序修改");
    AnswerSaveAs("theirs.txd");
    EXPECT_TRUE(other.DoFileSave());
    EXPECT_EQ(other.GetPathName(), PathOf("theirs.txd"));
    EXPECT_NE(Content(PathOf("theirs.txd")).find("theirs, longer"), std::string::npos);
    EXPECT_NE(Content(path).find("mine again"), std::string::npos);

    // Yes overwrites; after that the file is the writer's own again.
    TextDoc third;
    ASSERT_TRUE(third.OpenDocumentFile(path));
    doc.text = "mine, once more";
    ASSERT_TRUE(doc.DoFileSave());
    third.text = "third";
    ui.AnswerMessage(IDYES, "已被其他程序修改");
    EXPECT_TRUE(third.DoFileSave());
    EXPECT_NE(Content(path).find("third"), std::string::npos);
    ui.ClearEvents();
    EXPECT_TRUE(third.DoFileSave());
    EXPECT_TRUE(ui.Messages().empty());

    // A file that was deleted meanwhile is simply written again.
    std::filesystem::remove(path);
    EXPECT_TRUE(third.DoFileSave());
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(std::filesystem::exists(path));
}
