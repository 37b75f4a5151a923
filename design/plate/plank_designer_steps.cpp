// The folded plate is not designed by the node plate designer yet: it is refused.
#include "design/plate/plank_designer.h"

#include "platform/ui.h"

int CPlankDesigner::DesignFoldPlank()
{
    ShowMessage("此类连接板的设计尚未提供");
    return 0;
}
