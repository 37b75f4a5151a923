// The drawing buffer's list operations.
#include "display/draw_buffer.h"

void CDrawBuffer::Empty()
{
    ptList.Empty();
    lineList.Empty();
    rectList.Empty();
    circleList.Empty();
    markList.Empty();
}
