// The plate designer's steps that lay out what a plate connects: the bend-face division, the single
// bolt without a plate, the bend lines, the outline, and the cross and folded plates.
//
// These steps are not built yet: a designed plate gets its faces, frame, thickness, material,
// number, the bolts of its datum angle and the ends of its ray angles, but no bend lines and only
// the envelope outline of its bolts. The cross plate and the folded plate are refused. Each definition here is
// replaced by the real step in a file of its own.
#include "design/plate/plank_designer.h"

#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

namespace {

constexpr const char* kNotDesignedText = "此类连接板的设计尚未提供";

} // namespace

// A three-face plate keeps its faces as picked; the frame comes from the datum leg.
void CPlankDesigner::DivideHuoQuFaceJgs()
{
    SelectDatumWing();
}

int CPlankDesigner::CanDesignSingleBolt()
{
    return 0;
}

int CPlankDesigner::DesignSingleLs()
{
    return 0;
}

void CPlankDesigner::DesignHuoQuLine()
{
}

void CPlankDesigner::DesignProfile()
{
    if (plank->faceCount < 3)
        plank->DesignProfile(static_cast<double>(ctx.settings.minPlankEdgeAngle));
}

int CPlankDesigner::DesignCrossPlank()
{
    ShowMessage(kNotDesignedText);
    return 0;
}

int CPlankDesigner::DesignFoldPlank()
{
    ShowMessage(kNotDesignedText);
    return 0;
}
