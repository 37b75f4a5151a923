// Fuzz target of the plug-in's view file reader of the arbitrary face drawings: the first byte
// chooses the line or the structure form, the rest is the file, read against a small tower whose
// handles are 0x21 to 0x26. The face lists hold live objects of the tower, each once, and a base
// point is given only when some node was listed.
#include "fuzz_support.h"

#include "cadplugin/drawings/face_commands.h"
#include "cadplugin/model/import_vek.h"
#include "model/tower/tower.h"

#include <cmath>
#include <set>

namespace {

void MakeTower(CTower& tower)
{
    if (tower.Node.GetNodeNum() > 0)
        return;
    CNode* nodes[3];
    for (int i = 0; i < 3; ++i) {
        nodes[i] = tower.Node.Add(true);
        nodes[i]->pos = f3dPoint(i * 100.0, -500, i * 1000.0);
    }
    for (int i = 0; i < 2; ++i) {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = nodes[i];
        jg->endNode = nodes[i + 1];
        jg->startPos = nodes[i]->pos;
        jg->endPos = nodes[i + 1]->pos;
    }
    nodes[1]->fatherJgHandle = tower.Jg.GetFirst()->handle;
}

template <class T>
void CheckList(CHandleList<T*>& list, CHandleList<T>& owner)
{
    std::set<T*> seen;
    for (T** p = list.GetFirst(); p; p = list.GetNext()) {
        if (!seen.insert(*p).second)
            vekfuzz::Fail("an object is listed twice on the face");
        if (owner.FromHandle((*p)->handle) != *p)
            vekfuzz::Fail("the face lists an object the tower does not hold");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    if (size == 0)
        return 0;
    CTower& tower = PluginTower();
    MakeTower(tower);
    const std::filesystem::path path = vekfuzz::WriteInput("face.vew", data + 1, size - 1);
    UCS_STRU ucs;
    f3dPoint base(1e300, 0, 0);
    const int read = ReadViewFileFaces(path, data[0] % 2 == 1, ucs, base);
    CheckList(FaceNodeList(), tower.Node);
    CheckList(FaceJgList(), tower.Jg);
    if (read && (FaceNodeList().GetNodeNum() == 0 || !std::isfinite(base.x) || !std::isfinite(base.z)))
        vekfuzz::Fail("a view file was taken without a base point from its nodes");
    return 0;
}
