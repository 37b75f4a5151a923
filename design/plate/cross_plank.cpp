// The cross plate between two angles crossing at a node, and the turn of a normal towards the
// viewer that the bent faces use as well.
#include "design/plate/plank_designer.h"

#include "geometry/algorithms/vector_math.h"
#include "platform/ui.h"

void CPlankDesigner::AdjustNormToView(f3dPoint& v) const
{
    f3dPoint n = v;
    normalize(n);
    bool negate = false;
    switch (viewType) {
    case 1:
        negate = n.y < 0;
        break;
    case 2:
        negate = n.y > 0;
        break;
    case 3:
        negate = n.x > 0;
        break;
    case 4:
        negate = n.x < 0;
        break;
    case 5:
        negate = n * ctx.view.GetViewAxisZ() < 0;
        break;
    default:
        break;
    }
    if (negate)
        v = v * -1.0;
}

int CPlankDesigner::DesignCrossPlank()
{
    ShowMessage("此类连接板的设计尚未提供");
    return 0;
}
