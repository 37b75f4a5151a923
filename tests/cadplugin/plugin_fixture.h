// The plug-in started in a host session of the test process, fed script lines; "Tower.sys" and
// "map.set" written for it under the test's configuration root.
#pragma once

#include "test_env.h"

#include "cadhost/host/inputs.h"
#include "cadhost/host/session.h"
#include "cadhost/sdk/cad_host.h"
#include "cadplugin/frame/command_table.h"
#include "cadplugin/frame/plugin_frame.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "model/tower/tower.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace plugintest {

// The program folder of the test: "map.set" is looked for here (line 1 of "Tower.sys").
inline std::filesystem::path ProgramFolder() { return vektest::Home() / "program"; }

// Writes "Tower.sys": the program folder and the support folder of the source tree.
inline void WriteTowerSys(const std::string& text)
{
    std::filesystem::create_directories(GetSystemFolder());
    std::ofstream(GetSystemFolder() / "Tower.sys", std::ios::binary) << text;
}

inline void WriteDefaultTowerSys()
{
    std::filesystem::create_directories(ProgramFolder());
    WriteTowerSys(ProgramFolder().string() + "/\n" + MAPZUN_SUPPORT_DIR);
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string Example(const char* name) { return std::string(VEK_EXAMPLES_DIR) + "/" + name; }

// A saved drawing as an outside reader sees it: ezdxf's audit and listing, one fact a line
// ("errors 0", "entity LINE <handle> <layer>", "text …", "mtext …", "block <name> <count>"). A reader
// that does not run fails the test and gives an empty listing.
inline std::string EzdxfListing(const std::filesystem::path& drawing)
{
    const char* python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    StartResult run = RunProgram({ python, EZDXF_CHECK_SCRIPT, drawing.string() }, true);
    EXPECT_TRUE(run.started && run.exitCode == 0) << run.error << run.output;
    return run.started && run.exitCode == 0 ? run.output : std::string();
}

// The cadhost program with the plug-in, run on a script to its end: it started and ended well.
inline StartResult RunHostScript(const std::filesystem::path& script)
{
    StartResult run = RunProgram({ CADHOST_PROGRAM, "--load", MAPZUN_MODULE, "--script", script.string() }, true);
    EXPECT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run;
}

// A host with the plug-in initialised as the host does it (the entry messages in order); plots
// go to the plotter given.
struct PluginHost {
    explicit PluginHost(bool writeTowerSys = true, cad::Plotter plotter = {})
        : session(nullptr, std::move(plotter))
    {
        if (writeTowerSys)
            WriteDefaultTowerSys();
        g_sysSetPara.SetDefaults();
        MapZunEntryPoint(cad::kInitAppMsg, this);
        MapZunEntryPoint(cad::kLoadDwgMsg, this);
    }
    ~PluginHost()
    {
        if (IsModelFileOpen())
            CloseVek();
        PluginTower().Empty();
        MapZunEntryPoint(cad::kUnloadAppMsg, this);
    }
    cad::Editor& Ed() { return session.Ed(); }
    cad::Database& Db() { return session.Ed().Db(); }
    int Run(std::vector<std::string> lines)
    {
        input.SetLines(std::move(lines));
        return session.Run(input);
    }
    bool Printed(const std::string& text) const
    {
        const auto& lines = const_cast<PluginHost*>(this)->Ed().Transcript();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    int CountPrinted(const std::string& text) const
    {
        const auto& lines = const_cast<PluginHost*>(this)->Ed().Transcript();
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    std::string Transcript() const
    {
        std::string all;
        for (const auto& l : const_cast<PluginHost*>(this)->Ed().Transcript())
            all += l + "\n";
        return all;
    }
    cad::HostSession session;
    cad::ScriptInput input;
};

} // namespace plugintest
