// The example tower with feet made into the models the drawing tests need (all of it in one
// segment with a few parts numbered, or without segments), written as model files under the
// test's home for the cadhost program to import.
#pragma once

#include "plugin_fixture.h"

#include "model/file/towerfile.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "platform/archive.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace plugintest {

inline std::filesystem::path SaveTestModel(const std::string& name)
{
    CArchive ar(CArchive::store);
    SaveTowerFile(ar, PluginTower(), "Vekora", "2.71.1.6");
    const std::vector<uint8_t> bytes = ar.TakeBytes();
    const auto path = vektest::Home() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    PluginTower().Empty();
    return path;
}

inline void LoadExample()
{
    PluginTower().Empty();
    CArchive in(ReadModelFileBytes(Example("tower-with-feet.vek")));
    LoadTowerFile(in, PluginTower(), "Vekora", "65535.65535.65535.65535");
}

// The example as a model whose parts were never given segments: every part and node in
// segment 0.
inline std::filesystem::path WriteUnsegmentedExample(const std::string& name)
{
    LoadExample();
    CTower& tower = PluginTower();
    for (CNode& node : tower.Node)
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
            rec->segNo = 0;
    for (CJgPart& jg : tower.Jg)
        jg.segNo = 0;
    for (CPlankPart& plate : tower.Plank)
        plate.segNo = 0;
    tower.m_nSegNum = 0;
    return SaveTestModel(name);
}

// The first `angles` angles (with both end nodes) get the numbers "J1", "J2" …, the first
// `plates` plates with bolts "P1", "P2" …; the other parts keep no number, so a group command
// draws just these.
inline std::filesystem::path WriteNumberedExample(const std::string& name, int angles, int plates)
{
    LoadExample();
    CTower& tower = PluginTower();
    for (CNode& node : tower.Node)
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
            rec->segNo = 1;
    int numbered = 0;
    for (CJgPart& jg : tower.Jg) {
        jg.segNo = 1;
        jg.partNo[0] = 0;
        if (numbered < angles && jg.startNode && jg.endNode)
            std::snprintf(jg.partNo, sizeof jg.partNo, "J%d", ++numbered);
    }
    numbered = 0;
    for (CPlankPart& plate : tower.Plank) {
        plate.segNo = 1;
        plate.partNo[0] = 0;
        if (numbered < plates && plate.lsRefList && plate.lsRefList->GetNodeNum() > 1)
            std::snprintf(plate.partNo, sizeof plate.partNo, "P%d", ++numbered);
    }
    tower.m_nSegNum = 1;
    return SaveTestModel(name);
}

// The example in two segments by height (segment 1 the nodes below the median of their heights,
// segment 2 the others), its first angle of each segment numbered "J1" and "J2", no other number.
inline std::filesystem::path WriteTwoSegmentExample(const std::string& name)
{
    LoadExample();
    CTower& tower = PluginTower();
    std::vector<double> heights;
    for (CNode& node : tower.Node)
        heights.push_back(node.pos.z);
    std::sort(heights.begin(), heights.end());
    const double middle = heights.empty() ? 0 : heights[heights.size() / 2];
    auto segmentOf = [middle](const CNode& node) { return node.pos.z < middle ? 1 : 2; };
    for (CNode& node : tower.Node)
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
            rec->segNo = segmentOf(node);
    bool numbered[3] = { false, false, false };
    for (CJgPart& jg : tower.Jg) {
        jg.partNo[0] = 0;
        if (!jg.startNode || !jg.endNode) {
            jg.segNo = 1;
            continue;
        }
        jg.segNo = segmentOf(*jg.startNode);
        const bool drawnAlone = !(jg.classFlags & (JG_CLASS_SPLIT | JG_CLASS_SEGMENT)) && jg.groupJgHandle < 0x20;
        if (!numbered[jg.segNo] && drawnAlone && segmentOf(*jg.endNode) == jg.segNo) {
            std::snprintf(jg.partNo, sizeof jg.partNo, "J%d", int(jg.segNo));
            numbered[jg.segNo] = true;
        }
    }
    for (CPlankPart& plate : tower.Plank) {
        plate.segNo = 1;
        plate.partNo[0] = 0;
    }
    tower.m_nSegNum = 2;
    return SaveTestModel(name);
}

// The -PLOT answers that plot the window from a to b ("x,y") to a picture or PDF file.
inline std::string PlotWindowLines(const std::string& a, const std::string& b, const std::filesystem::path& file)
{
    return "-PLOT\nn\nW\n" + a + "\n" + b + "\n" + file.string() + "\n\n";
}

} // namespace plugintest
