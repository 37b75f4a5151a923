// Tests of the configuration root, the program folder, path helpers and the profile settings store.
#include "platform/paths.h"
#include "platform/settings.h"

#include "env_var.h"
#include "platform/files.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace {

using vektest::EnvVar;

} // namespace

// Settings are written through the profile and registry-style calls and read back, partly through
// those calls and partly from the files beneath the configuration root. The root comes from
// VEK_HOME, then XDG_CONFIG_HOME, then HOME, and the tests swap these variables for a scope at a
// time. Profile entries live in one ini file that is replaced as a whole at a write, so many tests
// check that a change to one entry leaves the others alone. CIniFile holds the format itself and
// is also used directly, to look at the escapes and at what reached the disk.
TEST(Paths, ConfigurationRootFollowsTheEnvironment)
{
    EXPECT_EQ(GetConfigRoot(), vektest::Home());
    {
        EnvVar home("VEK_HOME", nullptr);
        EnvVar xdg("XDG_CONFIG_HOME", "/tmp/xdgcfg");
        EXPECT_EQ(GetConfigRoot(), std::filesystem::path("/tmp/xdgcfg/vek"));
        EnvVar noXdg("XDG_CONFIG_HOME", nullptr);
        EnvVar user("HOME", "/home/someone");
        EXPECT_EQ(GetConfigRoot(), std::filesystem::path("/home/someone/.config/vek"));
    }
    EXPECT_EQ(GetConfigRoot(), vektest::Home());
}

TEST(Paths, SystemFolderIsCreatedOnDemand)
{
    auto system = GetSystemFolder();
    EXPECT_EQ(system, vektest::Home() / "system");
    EXPECT_TRUE(std::filesystem::is_directory(system));
}

TEST(Paths, ProgramFolderHoldsTheRunningExecutable)
{
    CString folder = GetProgramFolderText();
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ(folder.Right(1), "/");
    // The folder text ends in a slash, so a file name can be appended directly. The name must
    // match that of the test executable: renaming the executable breaks this check.
    EXPECT_TRUE(std::filesystem::exists(ToPath(folder + "test_platform")));
}

TEST(Paths, TextHelpers)
{
    // Exactly one slash ends up between folder and name, whether neither, one or both sides bring
    // one: "/a/b/" and "/c.txt" give "/a/b/c.txt". An empty folder adds none, so a relative name
    // does not turn into an absolute one.
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/a/b", "c.txt", "/a/b/c.txt"}, {"/a/b/", "c.txt", "/a/b/c.txt"}, {"/a/b/", "/c.txt", "/a/b/c.txt"},
        {"", "c.txt", "c.txt"},          {"/", "Sys", "/Sys"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined);
    EXPECT_EQ(ToSlashes("Sys\\角钢\\a.jgt"), "Sys/角钢/a.jgt");
    // The closing slash stays part of the folder, and a bare file name has the empty folder.
    EXPECT_EQ(FolderOf("/opt/vek/bin/vek"), "/opt/vek/bin/");
    EXPECT_EQ(FolderOf("vek.cfg"), "");
    EXPECT_EQ(FromPath(ToPath("/tmp/角钢.vek")), "/tmp/角钢.vek");
}

TEST(Settings, ProfileRoundTripKeepsDifficultValues)
{
    // Each value holds something the ini format could misread: a closing backslash, line breaks,
    // outer blanks, a leading ';' or '[', or '=' in the value or in the name.
    struct Case {
        const char* section;
        const char* entry;
        const char* value;
    } cases[] = {
        {"Settings", "USER_NAME", "张三"},
        {"Settings", "WorkDirectory", "/home/x/塔 模型/"},
        {"SETUP", "PATH", "C:\\Vek\\Sys\\"},
        {"ACAD", "ACAD_PATH", "a=b=c"},
        {"Settings", "Multi", "line1\nline2\r\nline3"},
        {"Settings", "Blanks", "  padded  "},
        {"Settings", "Comment", ";not a comment"},
        {"Recent File List", "File1", "[x].vek"},
        {"Settings", "Empty", ""},
        {"Settings", "Key=With=Equals", "v"},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(WriteProfileString(c.section, c.entry, c.value)) << c.entry;
    // Reading starts only after all the writes, so every entry but the last has also survived
    // later rewrites of the file. The default differs from every value, so the entry stored as
    // empty must give "" and not "default".
    for (const Case& c : cases)
        EXPECT_EQ(GetProfileString(c.section, c.entry, "default"), c.value) << c.entry;
    EXPECT_EQ(GetProfileString("Settings", "Missing", "default"), "default");
    EXPECT_EQ(GetProfileString("settings", "user_name"), "张三"); // names ignore ASCII case
    EXPECT_TRUE(std::filesystem::exists(vektest::Home() / "MORVANE.ini"));
}

TEST(Settings, IntegerValues)
{
    ASSERT_TRUE(WriteProfileInt("Settings", "StartLoadData", 1));
    ASSERT_TRUE(WriteProfileInt("Settings", "Negative", -12));
    ASSERT_TRUE(WriteProfileString("Settings", "Hex", "0x1F"));
    ASSERT_TRUE(WriteProfileString("Settings", "Text", "abc"));
    EXPECT_EQ(GetProfileInt("Settings", "StartLoadData", 0), 1);
    EXPECT_EQ(GetProfileInt("Settings", "Negative", 0), -12);
    // The 0x prefix is honoured: 0x1F is 1 * 16 + 15 = 31. Text that is no number gives the
    // caller's default, just as a missing entry does.
    EXPECT_EQ(GetProfileInt("Settings", "Hex", 0), 31);
    EXPECT_EQ(GetProfileInt("Settings", "Text", 5), 5);
    EXPECT_EQ(GetProfileInt("Settings", "Missing", 7), 7);
}

TEST(Settings, PluginKeyReadsTheMainProgramsSettings)
{
    ASSERT_TRUE(WriteProfileString("Settings", "JgGuiGeFile", "/lib/jg.jgt"));
    EXPECT_EQ(GetRegistryString("Software\\Halcyra\\Vek\\Settings", "JgGuiGeFile"), "/lib/jg.jgt");
    // The key is accepted with or without the root key in front, and the entry name in any ASCII
    // case.
    EXPECT_EQ(GetRegistryString("HKEY_CURRENT_USER\\Software\\Halcyra\\Vek\\Settings", "jgguigefile"),
              "/lib/jg.jgt");
    ASSERT_TRUE(WriteRegistryInt("Software\\Halcyra\\Vek\\Settings", "LsCount", 3));
    EXPECT_EQ(GetProfileInt("Settings", "LsCount", 0), 3);
    // A different company part in the key still leads to the same profile section.
    EXPECT_EQ(GetRegistryString("Software\\MORVANE\\Vek\\Settings", "JgGuiGeFile"), "/lib/jg.jgt");

    ASSERT_TRUE(WriteRegistryString("Software\\Other\\Tool", "x", "1"));
    EXPECT_EQ(GetRegistryInt("Software\\Other\\Tool", "x", 0), 1);
    // A key of some other program is kept apart in registry.ini, so its last part does not become
    // a profile section.
    EXPECT_EQ(GetProfileString("Tool", "x", "none"), "none");
    EXPECT_EQ(ResolveRegistryKey("Software\\Other\\Tool").first, vektest::Home() / "registry.ini");
}

// Every write replaces the file and syncs the disk: a value the profile or a registry key holds
// already leaves its file as it is (the same file, not a new one renamed over it).
TEST(Settings, AValueHeldAlreadyIsNotWrittenAgain)
{
    // Gives the inode number, or 0 if stat fails. A replacement is written as a second file while
    // the old one still exists, so the two numbers differ and a changed number shows that a write
    // took place.
    auto fileId = [](const std::filesystem::path& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const std::filesystem::path profile = vektest::Home() / "MORVANE.ini";
    ASSERT_TRUE(WriteProfileString("SETUP", "PATH", "/opt/vek/Sys/"));
    const ino_t first = fileId(profile);
    ASSERT_NE(first, ino_t(0));
    ASSERT_TRUE(WriteProfileString("SETUP", "PATH", "/opt/vek/Sys/"));
    ASSERT_TRUE(WriteProfileString("setup", "path", "/opt/vek/Sys/")); // names ignore ASCII case
    EXPECT_EQ(fileId(profile), first);
    // A changed value, a new entry and an empty value where there was none are written.
    ASSERT_TRUE(WriteProfileString("SETUP", "PATH", "/opt/vek2/Sys/"));
    const ino_t second = fileId(profile);
    EXPECT_NE(second, first);
    ASSERT_TRUE(WriteProfileString("SETUP", "Empty", ""));
    // Compared with the file just before, not with the first one: that inode was freed by the
    // earlier replacement and its number may be used again.
    EXPECT_NE(fileId(profile), second);
    EXPECT_EQ(GetProfileString("SETUP", "Empty", "missing"), "");
    EXPECT_EQ(GetProfileString("SETUP", "PATH"), "/opt/vek2/Sys/");

    ASSERT_TRUE(WriteRegistryString("Software\\Other\\Tool", "x", "1"));
    const std::filesystem::path registry = ResolveRegistryKey("Software\\Other\\Tool").first;
    const ino_t key = fileId(registry);
    // The number 1 is stored as the text "1", which the key already holds, so nothing is written.
    ASSERT_TRUE(WriteRegistryInt("Software\\Other\\Tool", "x", 1));
    EXPECT_EQ(fileId(registry), key);
}

TEST(Settings, DeletingEntriesAndSections)
{
    ASSERT_TRUE(WriteProfileString("Recent File List", "File1", "a.vek"));
    ASSERT_TRUE(WriteProfileString("Recent File List", "File2", "b.vek"));
    ASSERT_TRUE(DeleteProfileEntry("Recent File List", "File1"));
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), "");
    EXPECT_EQ(GetProfileString("Recent File List", "File2"), "b.vek");
    // An empty entry name deletes the whole section.
    ASSERT_TRUE(DeleteProfileEntry("Recent File List", ""));
    EXPECT_EQ(GetProfileString("Recent File List", "File2", "gone"), "gone");
}

TEST(Settings, HandEditedFilesAreRead)
{
    // Mixes LF and CRLF line ends, blanks around a name and its value, a line that is no entry,
    // and a second [Settings] section, whose entries count together with those of the first.
    std::string text = "; written by hand\n[Settings]\r\n  USER_NAME = 李四 \r\nnot an entry\n\n[ACAD]\nACAD_PATH=/opt/cad\n"
                       "[Settings]\nStartCreateTa=1\n";
    ASSERT_TRUE(WriteFileAtomically(vektest::Home() / "MORVANE.ini", text));
    EXPECT_EQ(GetProfileString("Settings", "USER_NAME"), "李四");
    EXPECT_EQ(GetProfileString("ACAD", "ACAD_PATH"), "/opt/cad");
    EXPECT_EQ(GetProfileInt("Settings", "StartCreateTa", 0), 1);
    // This write goes to a section the file does not have yet; the hand-written entries must
    // survive the rewrite.
    ASSERT_TRUE(WriteProfileString("SETUP", "PATH", "/opt/vek/Sys/"));
    EXPECT_EQ(GetProfileString("Settings", "USER_NAME"), "李四");
}

TEST(Settings, ConcurrentWritersLoseNothing)
{
    // Every write reads the whole file and puts back a changed one. Without a lock around both
    // steps, two threads could start from the same content and the later one would drop the
    // other's entry.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 10; ++i)
                WriteProfileInt("Settings", FormatText("T%dI%d", t, i), t * 100 + i);
        });
    for (auto& th : threads)
        th.join();
    // Values run from 0 to 309, for example 203 for T2I3, so the default -1 can only mean a lost
    // entry.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(GetProfileInt("Settings", FormatText("T%dI%d", t, i), -1), t * 100 + i);
}

TEST(Settings, UnwritableRootIsReported)
{
    ASSERT_TRUE(WriteFileAtomically(vektest::Home() / "blocker", std::string("file")));
    // The root lies beneath a regular file, so its folder cannot be created. The write has to say
    // so, while a read just falls back to the default.
    EnvVar home("VEK_HOME", (vektest::Home() / "blocker" / "sub").c_str());
    std::string error;
    EXPECT_FALSE(WriteProfileString("Settings", "x", "1", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(GetProfileString("Settings", "x", "d"), "d");
}

TEST(Settings, FileFormatEscapes)
{
    CIniFile ini;
    ini.Set("Settings", "USER_NAME", "张三");
    ini.Set("Settings", "a=b", "x=y");
    ini.Set("Settings", "Multi", "1\n2\\3");
    ini.Set("Settings", "Blank", " x ");
    ini.Set("ACAD", "ACAD_PATH", "/opt/cad");
    // A name's '=' is escaped because the first plain '=' ends the name; in the value it can stay,
    // so "a=b" with "x=y" becomes "a\=b=x=y". Backslashes are doubled to keep them apart from
    // escapes, and outer blanks become \s because plain ones are trimmed on reading.
    EXPECT_EQ(ini.Serialize(), "[Settings]\nUSER_NAME=张三\na\\=b=x=y\nMulti=1\\n2\\\\3\nBlank=\\sx\\s\n"
                               "\n[ACAD]\nACAD_PATH=/opt/cad\n");
    CIniFile back;
    back.Parse(ini.Serialize());
    EXPECT_EQ(back.Get("settings", "A=B"), CString("x=y"));
    EXPECT_EQ(back.Get("Settings", "Multi"), CString("1\n2\\3"));
    EXPECT_EQ(back.Get("Settings", "Blank"), CString(" x "));
}

// A profile of random bytes was replaced by a fresh one without a word: it is kept as
// "MORVANE.ini.bad" and the message names both files, as a damaged "vek.cfg" is.
TEST(Settings, ADamagedProfileIsKeptAsBad)
{
    std::string damaged;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the shift picks higher bits, which vary better than the
    // lowest ones in this kind of generator.
    uint32_t state = 12345;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        damaged += static_cast<char>(state >> 16);
    }
    // Puts in a zero byte near the start, whatever the generator gave there.
    damaged[10] = '\0';
    const std::filesystem::path profile = vektest::Home() / "MORVANE.ini";
    ASSERT_TRUE(WriteFileAtomically(profile, damaged));
    ASSERT_TRUE(WriteProfileString("SETUP", "PATH", "/opt/vek/Sys/"));
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(vektest::Home() / "MORVANE.ini.bad", kept));
    EXPECT_EQ(kept, damaged);
    // Taking the message also clears it, so the second call gives an empty text and the user is
    // told once.
    const CString said = TakeSettingsFileProblem();
    EXPECT_NE(said.Find(profile.string().c_str()), -1) << said.Str();
    EXPECT_NE(said.Find((profile.string() + ".bad").c_str()), -1) << said.Str();
    EXPECT_EQ(TakeSettingsFileProblem(), "");
    EXPECT_EQ(GetProfileString("SETUP", "PATH"), "/opt/vek/Sys/");
    // A sound file is no problem.
    ASSERT_TRUE(WriteProfileString("SETUP", "PATH", "/opt/vek2/Sys/"));
    EXPECT_EQ(TakeSettingsFileProblem(), "");
}

// Comments, an entry before any section and a line without '=' went at the first write; they stay
// where they stood.
TEST(Settings, LinesNotUnderstoodAreKeptAsTheyStand)
{
    const std::string text = "; my notes\nOrphan=1\n[Settings]\n# why this is set\nUSER_NAME=李四\nnot an entry\n"
                             "StartLoadData=1\n\n[ACAD]\n; cad\nACAD_PATH=/opt/cad\n";
    const std::filesystem::path profile = vektest::Home() / "MORVANE.ini";
    ASSERT_TRUE(WriteFileAtomically(profile, text));
    ASSERT_TRUE(WriteProfileString("Settings", "USER_NAME", "王五"));
    ASSERT_TRUE(WriteProfileString("Settings", "New", "x"));
    ASSERT_TRUE(DeleteProfileEntry("Settings", "StartLoadData"));
    std::string after;
    ASSERT_TRUE(ReadWholeFile(profile, after));
    // The changed value stays on its line, the deleted entry's line goes, and the new entry
    // follows the last line of its section, before the blank line that separates it from [ACAD].
    // The only addition is a blank line ahead of [Settings].
    EXPECT_EQ(after, "; my notes\nOrphan=1\n\n[Settings]\n# why this is set\nUSER_NAME=王五\nnot an entry\n"
                     "New=x\n\n[ACAD]\n; cad\nACAD_PATH=/opt/cad\n");
    // An entry ahead of the first section header is kept in the file but belongs to no section.
    EXPECT_EQ(GetProfileString("Settings", "Orphan", "none"), "none");
    EXPECT_EQ(TakeSettingsFileProblem(), "");
}

// Entries are found by name however many there are; a write read back through the file.
TEST(Settings, AProfileOfManyEntriesIsReadOnce)
{
    std::string text = "[Settings]\nStartLoadData=1\n[Extra]\n";
    for (int i = 0; i < 20000; ++i)
        text += "Entry" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    ASSERT_TRUE(WriteFileAtomically(vektest::Home() / "MORVANE.ini", text));
    EXPECT_EQ(GetProfileInt("extra", "ENTRY19999", -1), 19999);
    EXPECT_EQ(GetProfileInt("Settings", "StartLoadData", 0), 1);
    ASSERT_TRUE(WriteProfileInt("Extra", "Entry5", 55));
    CIniFile back;
    // A separate CIniFile loads the file from disk, so this checks what was written and not what
    // the settings calls may hold in memory.
    ASSERT_TRUE(back.Load(vektest::Home() / "MORVANE.ini"));
    EXPECT_EQ(back.Get("Extra", "Entry5"), CString("55"));
    EXPECT_EQ(back.Get("Extra", "Entry19998"), CString("19998"));
    // Sections keep the file's order, so [1] is Extra. The count is still 20000 because Entry5 was
    // replaced, not added a second time.
    EXPECT_EQ(back.Sections()[1].entries.size(), 20000u);
}

// A read asked to stop part way (the start does when the session ends meanwhile) leaves the file
// unread: its entries read as their defaults, and a write changes nothing on disk, so that the
// part read is never written over the whole file. Once the stop is cleared it is read whole.
TEST(Settings, AReadLeftPartWayNeitherReadsNorWritesTheFile)
{
    std::string text = "[Settings]\nStartLoadData=1\n[Extra]\n";
    // The file must be long enough for the reader to ask a second time before it reaches the end.
    for (int i = 0; i < 10000; ++i)
        text += "Entry" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    const std::filesystem::path profile = vektest::Home() / "MORVANE.ini";
    ASSERT_TRUE(WriteFileAtomically(profile, text));
    int asked = 0;
    SetSettingsReadStop([&asked] { return ++asked >= 2; }); // the first lines are read, then it stops
    // The file has 1 for this entry, on its second line, yet the default 0 comes back: what was
    // read before the stop is not used. The count of 2 shows that reading ended at the first
    // "stop" answer.
    EXPECT_EQ(GetProfileInt("Settings", "StartLoadData", 0), 0);
    EXPECT_EQ(asked, 2);
    std::string error;
    EXPECT_FALSE(WriteProfileString("Settings", "New", "x", &error));
    EXPECT_NE(error.find(profile.string()), std::string::npos) << error;
    std::string after;
    ASSERT_TRUE(ReadWholeFile(profile, after));
    EXPECT_TRUE(after == text) << "the file was written";

    // An empty function removes the stop, which refers to the local counter and so must not
    // outlive this test.
    SetSettingsReadStop({});
    // The last entry of the file shows that it is now read to the end, and the write refused
    // before goes through.
    EXPECT_EQ(GetProfileInt("Extra", "Entry9999", -1), 9999);
    ASSERT_TRUE(WriteProfileString("Settings", "New", "x"));
    EXPECT_EQ(GetProfileInt("Settings", "StartLoadData", 0), 1);
}
