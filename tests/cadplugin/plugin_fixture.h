// The plug-in started in a host session of the test process, fed script lines; "Tower.sys" and
// "map.set" written for it under the test's configuration root.
#pragma once

#include "test_env.h"

#include "cadhost/host/inputs.h"
#include "cadhost/host/session.h"
#include "cadhost/sdk/cad_host.h"
#include "cadplugin/frame/command_table.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "model/tower/tower.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

// "Tower.sys" naming the support folder the build made ("Sys/" beside the programs): the bolt
// symbols, frames and card templates a user gets.
inline void WriteBuiltSupportTowerSys()
{
    std::filesystem::create_directories(ProgramFolder());
    WriteTowerSys(ProgramFolder().string() + "/\n" + VEK_SUPPORT_SYS_DIR);
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How many times piece stands in text.
inline size_t Occurrences(const std::string& text, const std::string& piece)
{
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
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

// One entity of a saved drawing as ezdxf reads it (see data/drawing_geometry.py): its kind, layer,
// numbers and text or block name.
struct DrawnItem {
    std::string kind, layer, text;
    std::vector<double> v;
};

inline std::vector<DrawnItem> DrawingGeometry(const std::filesystem::path& drawing)
{
    const char* python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    StartResult run = RunProgram({ python, DRAWING_GEOMETRY_SCRIPT, drawing.string() }, true);
    EXPECT_TRUE(run.started && run.exitCode == 0) << run.error << run.output;
    std::vector<DrawnItem> items;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        for (size_t at = 0;;) {
            const size_t tab = line.find('\t', at);
            fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos)
                break;
            at = tab + 1;
        }
        if (fields.size() < 2)
            continue;
        DrawnItem item { fields[0], fields[1], {}, {} };
        for (size_t i = 2; i < fields.size(); ++i) {
            char* end = nullptr;
            const double value = std::strtod(fields[i].c_str(), &end);
            if (i + 1 == fields.size() && (end == fields[i].c_str() || *end != 0 || item.kind == "TEXT" || item.kind == "MTEXT"
                                           || item.kind == "INSERT" || item.kind == "HOLE" || item.kind == "DIM"
                                           || item.kind == "DIMTEXT"))
                item.text = fields[i];
            else
                item.v.push_back(value);
        }
        items.push_back(std::move(item));
    }
    return items;
}

inline std::vector<DrawnItem> OfKind(const std::vector<DrawnItem>& items, const std::string& kind)
{
    std::vector<DrawnItem> out;
    for (const DrawnItem& item : items)
        if (item.kind == kind)
            out.push_back(item);
    return out;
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
