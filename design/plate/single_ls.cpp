// The single bolt that joins two ray angles to the datum angle at a node without a plate.
#include "design/plate/plank_designer.h"

int CPlankDesigner::CanDesignSingleBolt()
{
    return 0;
}

int CPlankDesigner::DesignSingleLs()
{
    return 0;
}
