// The drawing buffer: five lists of wireframe entities, shared by the display server's entity store and the
// foot-plate designer's preview.
#pragma once

#include "display/entity_list.h"
#include "display/wire_record.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/mark.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/rect.h"

// The lists are in this order: points, lines, three-point records (rectangles), circles, marks.
// Each list owns its records; appending gives no handle and marks nothing.
class CDrawBuffer {
public:
    CDrawBuffer() = default;
    // Empties the five lists; their cursor-stack blocks are freed with them.
    ~CDrawBuffer() = default;
    CDrawBuffer(const CDrawBuffer&) = delete;
    CDrawBuffer& operator=(const CDrawBuffer&) = delete;

    // Deletes every element of the five lists; the lists themselves stay usable.
    void Empty()
    {
        ptList.Empty();
        lineList.Empty();
        rectList.Empty();
        circleList.Empty();
        markList.Empty();
    }

    CEntityList<CWirePoint> ptList; // compact: see wire_record.h
    CEntityList<CWireLine> lineList;
    CEntityList<f3dRect> rectList;
    CEntityList<f3dCircle> circleList;
    CEntityList<CMark> markList;
};
