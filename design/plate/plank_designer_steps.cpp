// The plate designer's steps that lay out what a plate connects: the bend-face division, the single
// bolt without a plate, the bend lines, the end of each angle with its bolts and oddment, the
// outline, and the cross and folded plates.
//
// These steps are not built yet: a designed plate gets its faces, frame, thickness, material and
// number, but no bolts, no bend lines and (unless the envelope outline of its bolts is chosen) no
// outline of its own. The cross plate and the folded plate are refused. Each definition here is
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

// The end of one angle: only the datum angle's connection record takes the bolt sizes of its rays.
void CPlankDesigner::DesignRayJgs(CJgPart* jg, CJgPart* neighbour, int datum)
{
    (void)neighbour;
    curJg = jg;
    SetDatumJgEndLinkPara();
    if (!datum)
        prevRayJg = jg;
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
