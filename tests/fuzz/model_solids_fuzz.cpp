// Fuzz target of the model file as the solid view takes it: a file that loads has the bodies of its
// angles, plates and bolts made and compiled into the display's meshes, as the solid view makes
// them. A body the display cannot draw (a point that is NaN or beyond any drawing) must be left
// out with the caller told, never end the program in the tessellator; every body the mesh takes
// must have drawable points.
#include "fuzz_support.h"

#include "display/render_internal.h"
#include "display/solid_mesh.h"
#include "geometry/containers/body.h"
#include "model/document/vekdoc.h"
#include "model/file/towerfile.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "platform/archive.h"
#include "solids/jg_solid_maker.h"
#include "solids/ls_solid.h"
#include "solids/plank_solid_maker.h"

#include <GL/glu.h>

#include <memory>
#include <span>
#include <vector>

namespace {

bool Drawable(const fBody& body)
{
    return body.vertices.ForEach([](const f3dPoint& v) {
        return render::IsDrawableCoordinate(v.x) && render::IsDrawableCoordinate(v.y) && render::IsDrawableCoordinate(v.z);
    });
}

// Makes a body as the solid view does: a text the builders throw is shown there, and the part drawn
// without its body.
template <class Build> void Make(Build build)
{
    try {
        build();
    } catch (...) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    static const JgZhunJuTable gauges = JgZhunJuTbl;
    JgZhunJuTbl = gauges;

    CTower* previous = CTower::GetCurTower();
    auto tower = std::make_unique<CTower>();
    CTower::SetCurTower(tower.get());
    bool loaded = true;
    try {
        CArchive ar {std::span<const uint8_t>(data, size)};
        LoadTowerFile(ar, *tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion, [](int) {});
    } catch (...) {
        loaded = false;
    }
    if (loaded) {
        std::vector<fBody*> bodies;
        for (CJgPart& jg : tower->Jg) {
            Make([&] { CJgSolidMaker().CreateJgSolid(&jg); });
            bodies.push_back(jg.body);
        }
        for (CPlankPart& plate : tower->Plank) {
            Make([&] { CPlankSolidMaker().CreatePlankSolid(&plate); });
            bodies.push_back(plate.body);
        }
        for (CLsPart& ls : tower->Ls)
            Make([&] { PlaceLsSolid(&ls); });

        CSolidMesh mesh;
        mesh.SetProgressFrom(0);
        UCS_STRU display;
        SCOPE_STRU scope;
        mesh.BeginCompile(GLU_TESS_WINDING_ODD);
        for (fBody* body : bodies) {
            if (body && mesh.AddBody(body, display, scope) != Drawable(*body))
                vekfuzz::Fail("the mesh took a body it cannot draw, or left out one it can");
        }
        for (CLsPart& ls : tower->Ls)
            if (ls.Solid().shape)
                mesh.AddPlacedBody(ls.Solid(), display, scope);
        mesh.EndCompile();
    }
    tower.reset();
    CTower::SetCurTower(previous);
    return 0;
}
