// The fuzz targets' quiet UI seam, configuration root and input files.
#include "fuzz_support.h"

#include "platform/ui.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace vekfuzz {

namespace {

// Readies a fuzzing process and carries its inputs to disk: Setup installs the silent UI and
// creates g_home, WriteInput puts bytes under it, and Fail ends the process. Setup must run first,
// because an empty g_home would make WriteInput's paths relative to the working directory.
class CQuietUI : public IUserInterface {
public:
    int MessageBox(const CString&, const CString&, unsigned flags) override { return MessageBoxButton(flags, 0); }
    std::optional<CString> InputText(const CString&, const CString&) override { return std::nullopt; }
    void BeginProgress(const CString&) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
    int RunDialog(CDialogRecord&) override { return IDCANCEL; }
    void ShowPrompt(const CString&) override {}
    void ClosePrompt() override {}
    void ShowTextReport(const std::filesystem::path&) override {}
};

std::filesystem::path g_home;

void RemoveHome()
{
    // With an error code, a failed removal doesn't throw out of the exit handler.
    std::error_code ec;
    std::filesystem::remove_all(g_home, ec);
}

} // namespace

void Setup()
{
    // The static's initializer runs on the first call only, so calling Setup for every input is
    // cheap.
    static const bool ready = [] {
        static CQuietUI ui;
        SetUI(&ui);
        std::string pattern = (std::filesystem::temp_directory_path() / "vek-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            Fail("cannot create a temporary folder");
        // mkdtemp has replaced the X's in place, so pattern now names the real folder.
        g_home = pattern;
        setenv("VEK_HOME", g_home.c_str(), 1);
        std::atexit(RemoveHome);
        return true;
    }();
    (void)ready;
}

const std::filesystem::path& Home() { return g_home; }

std::filesystem::path WriteInput(const char* name, const uint8_t* data, size_t size)
{
    std::filesystem::path path = g_home / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes, so the check below also catches late write errors.
    out.close();
    if (!out)
        Fail("cannot write " + path.string());
    return path;
}

std::filesystem::path WriteInput(const char* name, const std::string& bytes)
{
    return WriteInput(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void Fail(const std::string& what)
{
    std::fprintf(stderr, "vek fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    // abort skips atexit handlers, so the folder and its input file remain.
    std::abort();
}

} // namespace vekfuzz
