// Loading and unloading plug-in modules, and the messages the host sends them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cad {

class PluginHost {
public:
    PluginHost() = default;
    ~PluginHost(); // unloads what is still loaded
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Loads a module and initialises it; false with the reason in *error.
    bool Load(const std::filesystem::path& module, std::string* error);
    // The modules named in a load file, one path a line (blank lines skipped); each failure
    // is reported in errors and the others still load. A missing file loads nothing.
    void LoadListed(const std::filesystem::path& loadFile, std::vector<std::string>& errors);
    void LoadAll(const std::vector<std::string>& modules, std::vector<std::string>& errors);
    // The module paths a load file names (none when it cannot be read).
    static std::vector<std::string> ReadLoadFile(const std::filesystem::path& loadFile);
    // Tells every module that a drawing was loaded.
    void DrawingLoaded();
    void UnloadAll();
    std::size_t Count() const { return m_modules.size(); }

private:
    struct Module {
        std::filesystem::path path;
        void* handle = nullptr;
        int (*entry)(int, void*) = nullptr;
        std::vector<std::string> groups;
    };
    std::vector<Module> m_modules;
};

} // namespace cad
