// The structure drawing commands of the segment, spread and arbitrary faces, and the emptying of
// the drawings' lists with the model.
#include "cadplugin/drawings/face_commands.h"

#include "cadplugin/drawings/stru_ls_list.h"
#include "cadplugin/drawings/stru_map.h"
#include "cadplugin/model/import_vek.h"

namespace {

void DrawStru(CHandleList<CJgPart*>& angles, CHandleList<CNode*>& nodes, const UCS_STRU& ucs, int face, double scale)
{
    DrawStruMap(angles, nodes, ucs, face, scale);
}

// The lists of the structure and arbitrary-face drawings point at model objects.
void EmptyDrawingLists()
{
    EmptyStruDrawingLists();
    FaceNodeList().Empty();
    FaceJgList().Empty();
}

[[maybe_unused]] const bool g_emptiedWithModel = (OnModelFreed(EmptyDrawingLists), true);

} // namespace

void FrontSegStru() { RunSegDrawing(true, true, DrawStru); }
void SideSegStru() { RunSegDrawing(false, true, DrawStru); }

void SpreadFaceStru()
{
    const SegDrawer drawer = DrawStru;
    RunSpreadFace(&drawer);
}

void RandomFaceStru()
{
    const SegDrawer drawer = DrawStru;
    RunRandomFace(&drawer);
}
