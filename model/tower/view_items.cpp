// Adding a node or an angle to the current view: the tower's view sets and the display's line entities.
#include "model/tower/view_items.h"

#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"

#include <unordered_set>

namespace {

IViewEntitySink* g_sink = nullptr;

} // namespace

IViewEntitySink* GetViewEntitySink()
{
    return g_sink;
}

IViewEntitySink* SetViewEntitySink(IViewEntitySink* sink)
{
    IViewEntitySink* previous = g_sink;
    g_sink = sink;
    return previous;
}

void AddViewNode(CNode* node)
{
    CTower* tower = CTower::GetCurTower();
    if (!node || !tower)
        return;
    tower->DispNodeSet.Append(node);
    if (g_sink) {
        f3dPoint point(node->pos.x, node->pos.y, node->pos.z);
        point.id = static_cast<int32_t>(node->handle);
        g_sink->AddPoint(point);
    }
}

namespace {

// The angle's line in the display, when there is one and the angle has both ends.
void AddRodLine(const CJgPart& rod)
{
    if (!g_sink)
        return;
    const f3dPoint& s = rod.startNode->pos;
    const f3dPoint& e = rod.endNode->pos;
    f3dLine line(f3dPoint(s.x, s.y, s.z), f3dPoint(e.x, e.y, e.z));
    line.id = static_cast<int32_t>(rod.handle);
    line.pen.crColor = static_cast<uint32_t>(sys.partColor[kColorJgLine]);
    g_sink->AddLine(line);
}

} // namespace

void AddViewRod(CJgPart* rod)
{
    CTower* tower = CTower::GetCurTower();
    if (!rod || !rod->startNode || !rod->endNode || !tower)
        return;
    // The lookup by handle moves neither the cursor nor the cursor stack of the set.
    if (!tower->DispPartSet.FromHandle(rod->handle))
        tower->DispPartSet.Append(rod);
    AddRodLine(*rod);
}

void AddViewRods(const std::vector<CJgPart*>& rods)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower || rods.empty())
        return;
    std::unordered_set<uint32_t> inSet;
    for (CPart*& part : tower->DispPartSet) {
        if (part)
            inSet.insert(part->handle);
    }
    for (CJgPart* rod : rods) {
        if (!rod || !rod->startNode || !rod->endNode)
            continue;
        if (inSet.insert(rod->handle).second)
            tower->DispPartSet.Append(rod);
        AddRodLine(*rod);
    }
}
