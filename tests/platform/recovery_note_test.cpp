// The recovery notes: every session that ends notes its copy beside the others, also when many
// processes note theirs at once; the first note is taken once; a note written as the only one (by
// an earlier program) is read as the first; where the profile takes nothing the note goes to the
// user's private temporary folder and is found there.
#include "platform/recovery_note.h"

#include "env_var.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Notes about kept copies of drawings are written, listed and taken back through the profile, or
// through a private temporary folder where the profile cannot be written. Adding appends a note,
// listing leaves the notes in place, and taking removes the first one whose copy still exists. The
// tests steer both places through VEK_HOME and TMPDIR, so the order in which these variables are
// set and restored decides which notes are visible. An unusable configuration root is made by
// putting it beneath a regular file.
constexpr const char* kSection = "Test Recovery";
constexpr const char* kSource = "Drawing";

// The file has to exist on disk, since a note whose copy is missing is passed over when notes are
// taken.
std::filesystem::path MakeCopy(const std::string& name)
{
    const auto copy = vektest::Home() / "copies" / name;
    std::filesystem::create_directories(copy.parent_path());
    std::ofstream(copy) << "kept\n";
    return copy;
}

TEST(RecoveryNote, NotesOfProcessesEndingAtOnceAreAllKept)
{
    constexpr int kProcesses = 8;
    std::vector<std::filesystem::path> copies;
    for (int i = 0; i < kProcesses; ++i)
        copies.push_back(MakeCopy("c" + std::to_string(i) + ".dxf"));
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t child = ::fork();
        // The child leaves through _exit so that it neither runs the test program's exit handlers
        // nor flushes buffers inherited from the parent. Its exit code carries the result of the
        // add: 0 for success, 1 for failure.
        if (child == 0)
            ::_exit(AddRecoveryNote(kSection, kSource, { copies[i], CString("/p/d" + std::to_string(i) + ".dxf") }) ? 0 : 1);
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<RecoveryNote> notes = RecoveryNotes(kSection, kSource);
    ASSERT_EQ(notes.size(), size_t(kProcesses));
    // The processes finish in no fixed order, so copy and source are compared as pairs in a set.
    // Eight notes with each of the eight pairs present means that none was lost, doubled or joined
    // to another note's source.
    std::set<std::string> pairs;
    for (const RecoveryNote& note : notes)
        pairs.insert(note.copy.filename().string() + " " + note.source.Str());
    for (int i = 0; i < kProcesses; ++i)
        EXPECT_EQ(pairs.count("c" + std::to_string(i) + ".dxf /p/d" + std::to_string(i) + ".dxf"), 1u) << i;

    // Taken one by one, in the order listed, each once.
    for (const RecoveryNote& listed : notes) {
        const std::optional<RecoveryNote> taken = TakeRecoveryNote(kSection, kSource);
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->copy, listed.copy);
        EXPECT_EQ(taken->source, listed.source);
    }
    // With all eight taken, a further take gives no value and the listing is empty.
    EXPECT_FALSE(TakeRecoveryNote(kSection, kSource));
    EXPECT_TRUE(RecoveryNotes(kSection, kSource).empty());
}

TEST(RecoveryNote, AnOnlyNoteComesFirstAndNotesOfCopiesThatAreGoneAreDropped)
{
    const auto older = MakeCopy("older.dxf");
    // Only the path is formed; no file is made there, which is what makes this note one to be
    // dropped.
    const auto gone = vektest::Home() / "copies" / "gone.dxf";
    const auto newer = MakeCopy("newer.dxf");
    WriteRecoveryNote(kSection, kSource, { older, "/p/older.dxf" }); // as one note was always written
    ASSERT_TRUE(AddRecoveryNote(kSection, kSource, { gone, "/p/gone.dxf" }));
    ASSERT_TRUE(AddRecoveryNote(kSection, kSource, { newer, "" }));
    // Added notes are numbered after the one already there: gone becomes number 2 and newer number
    // 3. The missing copy does not stop its note from being written; it is sorted out only on
    // taking.
    EXPECT_EQ(GetProfileString(kSection, "File2"), FromPath(gone));
    EXPECT_EQ(GetProfileString(kSection, "Drawing3"), "");

    std::optional<RecoveryNote> first = TakeRecoveryNote(kSection, kSource);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->copy, older);
    EXPECT_EQ(first->source, "/p/older.dxf");
    std::optional<RecoveryNote> second = TakeRecoveryNote(kSection, kSource);
    // The second take passes over gone and returns newer, whose empty source is no reason to drop
    // it.
    ASSERT_TRUE(second);
    EXPECT_EQ(second->copy, newer);
    EXPECT_TRUE(second->source.IsEmpty());
    EXPECT_FALSE(TakeRecoveryNote(kSection, kSource));
    // The entry of the dropped note is cleared as well, so it does not come back later.
    EXPECT_EQ(GetProfileString(kSection, "File2"), "");
}

TEST(RecoveryNote, WhereTheProfileTakesNothingTheNoteGoesToThePrivateTemporaryFolder)
{
    const auto temporary = vektest::Home() / "tmp";
    std::filesystem::create_directories(temporary);
    vektest::EnvVar tmpdir("TMPDIR", temporary.c_str());
    std::ofstream(vektest::Home() / "blocker") << "a file, not a folder\n";
    // No folder can be created beneath a regular file, so every write to this root fails, whatever
    // permissions the user has.
    const auto root = vektest::Home() / "blocker" / "root";
    const auto copy = MakeCopy("beside.dxf");
    {
        // The root is unusable only inside this block. Afterwards VEK_HOME is back to the usual
        // one, which the check for another root relies on.
        vektest::EnvVar home("VEK_HOME", root.c_str());
        ASSERT_TRUE(AddRecoveryNote(kSection, kSource, { copy, "/p/beside.dxf" }));
    }
    const auto folder = temporary / ("vek-" + std::to_string(::geteuid()));
    struct stat info {};
    // lstat describes the entry itself, so a link in the folder's place would not pass for the
    // folder it points to.
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Another root does not see it.
    EXPECT_TRUE(RecoveryNotes(kSection, kSource).empty());

    // With the same root set again the note is found: notes in the temporary folder belong to the
    // root they were written under.
    vektest::EnvVar home("VEK_HOME", root.c_str());
    ASSERT_EQ(RecoveryNotes(kSection, kSource).size(), 1u);
    const std::optional<RecoveryNote> taken = TakeRecoveryNote(kSection, kSource);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->copy, copy);
    EXPECT_EQ(taken->source, "/p/beside.dxf");
    EXPECT_FALSE(TakeRecoveryNote(kSection, kSource));
}

TEST(RecoveryNote, ATemporaryFolderThatIsNotTheUsersAloneIsNotUsed)
{
    const auto temporary = vektest::Home() / "tmp";
    std::filesystem::create_directories(temporary);
    vektest::EnvVar tmpdir("TMPDIR", temporary.c_str());
    const auto folder = temporary / ("vek-" + std::to_string(::geteuid()));
    // Left open to others, or a link to somewhere else.
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    // mkdir's mode is cut by the umask, so 0777 under a umask of 022 would give 0755. chmod sets
    // the open mode exactly.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    std::string error;
    EXPECT_TRUE(GetPrivateTemporaryFolder(&error).empty());
    EXPECT_NE(error.find("not a folder of this user's alone"), std::string::npos) << error;
    // The open folder has to go first, since the link takes the same name.
    std::filesystem::remove(folder);
    std::filesystem::create_directory_symlink(vektest::Home(), folder);
    EXPECT_TRUE(GetPrivateTemporaryFolder(&error).empty());

    std::ofstream(vektest::Home() / "blocker") << "a file, not a folder\n";
    vektest::EnvVar home("VEK_HOME", (vektest::Home() / "blocker" / "root").c_str());
    // Now neither the profile nor the temporary folder can take the note, so the add fails and the
    // error gives the reason the folder was refused.
    EXPECT_FALSE(AddRecoveryNote(kSection, kSource, { MakeCopy("x.dxf"), "" }, &error));
    EXPECT_NE(error.find("not a folder of this user's alone"), std::string::npos) << error;
}

} // namespace
