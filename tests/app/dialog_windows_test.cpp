// Every dialog record that the program's code can run has a window registered with the Qt binding
// of the started program. The records are found in the sources by their dialog names, so a new
// dialog without its form fails here instead of in a user's hands.
#include "app/qt_ui.h"
#include "frame_test_support.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

SourceScan ScanSources()
{
    // The name constants (kDialogName, kDiagDialog, …) and names given to the record directly.
    const std::regex constant(R"re(\bk\w*Dialog\w*\s*=\s*"(C\w+)")re");
    const std::regex direct(R"re(CDialogRecord\s*\(\s*(?:CString\s*\(\s*)?"(C\w+)")re");
    const std::regex record(R"re(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+CDialogRecord\b)re");
    SourceScan scan;
    for (const char* folder : kProgramFolders) {
        const std::filesystem::path root = SourceRoot() / folder;
        if (!std::filesystem::is_directory(root))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            size_t named = 0;
            for (const std::regex* re : { &constant, &direct }) {
                for (std::sregex_iterator it(s.begin(), s.end(), *re), end; it != end; ++it) {
                    scan.names.insert((*it)[1].str());
                    ++named;
                }
            }
            std::vector<std::string> classes;
            for (std::sregex_iterator it(s.begin(), s.end(), record), end; it != end; ++it)
                if (!kNamedElsewhere.count((*it)[1].str()))
                    classes.push_back((*it)[1].str());
            if (classes.size() > named)
                for (const std::string& c : classes)
                    scan.unnamed.push_back(entry.path().lexically_relative(SourceRoot()).string() + ": " + c);
        }
    }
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
    EXPECT_TRUE(scan.unnamed.empty()) << scan.unnamed.front();
}

} // namespace
