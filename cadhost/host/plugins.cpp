// Plug-in modules: dlopen, the version check, the entry messages, and their commands.
#include "cadhost/host/plugins.h"
#include "cadhost/sdk/cad_host.h"

#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace cad {

namespace {

// Keeps the plug-in modules of the host and the commands they register. Load opens a module,
// checks its version and runs its entry, while g_groupsOfLoading points at that module's group
// list so that AddCommand can note the groups there. UnloadAll later uses the list to take the
// commands out before the code behind them goes. The commands themselves live in the current
// editor, so registering or removing them needs one to exist.
std::set<void*> g_unlocked;
std::string g_title;
// The groups registered while a module's entry runs belong to that module.
std::vector<std::string>* g_groupsOfLoading = nullptr;

} // namespace

void UnlockApplication(void* app) { g_unlocked.insert(app); }
void RegisterAppMdiAware(void* app) { (void)app; }
bool IsApplicationUnlocked(void* app) { return g_unlocked.contains(app); }

Editor& Ed()
{
    Editor* editor = CurrentEditor();
    if (!editor)
        throw std::logic_error("the CAD host has no editor");
    return *editor;
}

void AddCommand(const std::string& group, const std::string& name, int flags, std::function<void()> handler)
{
    // Each group is noted once, however many commands it has. Outside a module's entry the pointer
    // is null and no module owns the group.
    if (g_groupsOfLoading && std::find(g_groupsOfLoading->begin(), g_groupsOfLoading->end(), group) == g_groupsOfLoading->end())
        g_groupsOfLoading->push_back(group);
    Ed().AddCommand(group, name, flags, [handler = std::move(handler)](Editor&) {
        handler();
        return RTNORM;
    });
}

void RemoveCommandGroup(const std::string& group) { Ed().RemoveGroup(group); }

void SetHostTitle(const std::string& title)
{
    // Kept even without an editor or display, so HostTitle can still return it.
    g_title = title;
    if (Editor* editor = CurrentEditor(); editor && editor->Display())
        editor->Display()->SetTitle(title);
}

const std::string& HostTitle() { return g_title; }

PluginHost::~PluginHost() { UnloadAll(); }

bool PluginHost::Load(const std::filesystem::path& path, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "cannot load " + path.string() + ": " + why;
        return false;
    };
    // A path already loaded counts as success, and its entry is not run a second time.
    for (const Module& m : m_modules)
        if (m.path == path)
            return true;
    // RTLD_NOW makes an unresolved function fail here, not later in the middle of a command.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        return fail(why ? why : "not a module");
    }
    auto version = reinterpret_cast<ApiVersionFunction>(::dlsym(handle, "acrxGetApiVersion"));
    auto entry = reinterpret_cast<EntryPointFunction>(::dlsym(handle, "acrxEntryPoint"));
    if (!version || !entry) {
        ::dlclose(handle);
        return fail("it exports no acrxEntryPoint and acrxGetApiVersion");
    }
    // Checked before the entry runs, so a module built for another version gets no message at all.
    if (const int v = version(); v != kCadApiVersion) {
        ::dlclose(handle);
        return fail("it was built for version " + std::to_string(v) + " of the host, this is version " + std::to_string(kCadApiVersion));
    }
    Module module { path, handle, entry, {} };
    // Points into a local, so it must be reset on both ways out, before module is moved or
    // destroyed.
    g_groupsOfLoading = &module.groups;
    try {
        entry(kInitAppMsg, handle);
    } catch (...) {
        g_groupsOfLoading = nullptr;
        // The entry may have registered commands before it threw. Their handlers are code of the
        // module, so they go before dlclose.
        for (const std::string& group : module.groups)
            RemoveCommandGroup(group);
        ::dlclose(handle);
        return fail("its initialisation failed");
    }
    g_groupsOfLoading = nullptr;
    m_modules.push_back(std::move(module));
    return true;
}

std::vector<std::string> PluginHost::ReadLoadFile(const std::filesystem::path& loadFile)
{
    std::vector<std::string> modules;
    std::ifstream in(loadFile);
    std::string line;
    while (std::getline(in, line)) {
        // Trims the end only: "a.so \r" gives "a.so", while leading spaces stay part of the path.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            modules.push_back(line);
    }
    return modules;
}

void PluginHost::LoadAll(const std::vector<std::string>& modules, std::vector<std::string>& errors)
{
    for (const std::string& module : modules) {
        std::string error;
        if (!Load(module, &error))
            errors.push_back(error);
    }
}

void PluginHost::LoadListed(const std::filesystem::path& loadFile, std::vector<std::string>& errors)
{
    LoadAll(ReadLoadFile(loadFile), errors);
}

void PluginHost::DrawingLoaded()
{
    // A module that throws does not keep the message from those after it.
    for (const Module& m : m_modules)
        try {
            m.entry(kLoadDwgMsg, m.handle);
        } catch (...) {
        }
}

void PluginHost::UnloadAll()
{
    // Last loaded, first unloaded. Each module leaves the list before its entry runs, and a second
    // call, as from the destructor after an explicit unload, finds nothing to do.
    while (!m_modules.empty()) {
        Module m = std::move(m_modules.back());
        m_modules.pop_back();
        try {
            m.entry(kUnloadAppMsg, m.handle);
        } catch (...) {
        }
        // Its commands must not outlive its code.
        if (CurrentEditor())
            for (const std::string& group : m.groups)
                RemoveCommandGroup(group);
        // A later dlopen may return the same handle value, which must not count as unlocked
        // already.
        g_unlocked.erase(m.handle);
        ::dlclose(m.handle);
    }
}

} // namespace cad
