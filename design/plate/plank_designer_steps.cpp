// The plate designer's steps that lay out what a plate connects: the bend-face division, the single
// bolt without a plate, the bend lines, and the cross and folded plates.
//
// These steps are not built yet: a designed plate gets its faces, frame, thickness, material,
// number, the bolts of its datum angle, the ends of its ray angles and its outline, but no bend
// lines. The cross plate and the folded plate are refused. Each definition here is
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
