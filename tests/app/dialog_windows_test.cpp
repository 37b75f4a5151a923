// Every dialog record that the program's code can run has a window registered with the Qt binding
// of the started program. The records are found in the sources by their dialog names, so a new
// dialog without its form fails here instead of in a user's hands.
#include "app/qt_ui.h"
#include "frame_test_support.h"
#include "source_files.h"

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

using namespace frametest;

namespace {

std::filesystem::path SourceRoot()
{
    return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path();
}

// The folders the program is built from; the tests' own records and other programs' are not its.
const char* const kProgramFolders[] = { "app", "commands", "design", "dialogs", "display", "geometry", "model",
    "output", "import", "collab", "platform", "solids" };

// Records named by their opener rather than by a constant of their own, each with where its window
// comes from.
const std::set<std::string> kNamedElsewhere = {
    "CGroupJgChoiceRecord", // one of the three combined-angle choices, each a constant below it
    "CLibTableEditor", // the library tables: their own window (app/libedit/libtable_dlg.cpp)
};

struct SourceScan {
    std::set<std::string> names; // the dialog names the sources give records
    std::vector<std::string> unnamed; // record classes in a file that names none of them
};

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The word that ends just before `end` (blanks skipped), and where it starts.
std::string WordBefore(const std::string& s, size_t end, size_t* start = nullptr)
{
    while (end > 0 && s[end - 1] == ' ')
        --end;
    size_t b = end;
    while (b > 0 && IsWordChar(s[b - 1]))
        --b;
    if (start)
        *start = b;
    return s.substr(b, end - b);
}

// The name in quotes at `at` ("C…", word characters only); empty when there is none.
std::string QuotedName(const std::string& s, size_t at)
{
    if (at >= s.size() || s[at] != '"' || at + 1 >= s.size() || s[at + 1] != 'C')
        return {};
    size_t e = at + 1;
    while (e < s.size() && IsWordChar(s[e]))
        ++e;
    return e < s.size() && s[e] == '"' ? s.substr(at + 1, e - at - 1) : std::string();
}

// The dialog names a source text gives records: the name constants (kDialogName, kDiagDialog, …)
// and names handed to CDialogRecord directly.
std::vector<std::string> DialogNames(const std::string& s)
{
    std::vector<std::string> names;
    for (size_t at = s.find("= \"C"); at != std::string::npos; at = s.find("= \"C", at + 1)) {
        const std::string constant = WordBefore(s, at);
        const std::string name = QuotedName(s, at + 2);
        if (!name.empty() && constant.size() > 1 && constant[0] == 'k' && constant.find("Dialog") != std::string::npos)
            names.push_back(name);
    }
    for (size_t at = s.find("CDialogRecord("); at != std::string::npos; at = s.find("CDialogRecord(", at + 1)) {
        size_t q = at + 14;
        if (s.compare(q, 8, "CString(") == 0)
            q += 8;
        const std::string name = QuotedName(s, q);
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

// The classes a source text derives from CDialogRecord.
std::vector<std::string> RecordClasses(const std::string& s)
{
    std::vector<std::string> classes;
    const std::string base = ": public CDialogRecord";
    for (size_t at = s.find(base); at != std::string::npos; at = s.find(base, at + 1)) {
        size_t start = 0;
        std::string name = WordBefore(s, at, &start);
        if (name == "final")
            name = WordBefore(s, start, &start);
        if (WordBefore(s, start) == "class" && !kNamedElsewhere.count(name))
            classes.push_back(name);
    }
    return classes;
}

SourceScan ScanSources()
{
    SourceScan scan;
    for (const char* folder : kProgramFolders)
        vektest::ForEachSourceFile(SourceRoot() / folder, [&](const std::filesystem::path& path, const std::string& s) {
            const std::vector<std::string> names = DialogNames(s);
            scan.names.insert(names.begin(), names.end());
            const std::vector<std::string> classes = RecordClasses(s);
            if (classes.size() > names.size())
                for (const std::string& c : classes)
                    scan.unnamed.push_back(path.lexically_relative(SourceRoot()).string() + ": " + c);
        });
    return scan;
}

class DialogWindows : public StartupFixture {};

TEST_F(DialogWindows, EveryDialogRecordOfTheProgramHasItsWindow)
{
    ASSERT_TRUE(Start());
    const SourceScan scan = ScanSources();
    // The scan sees the program's dialogs: the placement question among them.
    EXPECT_GT(scan.names.size(), 100u);
    EXPECT_TRUE(scan.names.count("CJgPlaceDlg"));
    EXPECT_TRUE(scan.names.count("CFileDialog"));
    for (const std::string& name : scan.names)
        EXPECT_TRUE(HasDialogForm(CString(name))) << "no window for " << name;
    // A record whose name the scan cannot see would escape it: each is named where it is declared.
    EXPECT_TRUE(scan.unnamed.empty()) << (scan.unnamed.empty() ? std::string() : scan.unnamed.front());
}

} // namespace
