// A body's vertices and face colours in order, for tests that compare bodies made two ways.
#pragma once

#include "geometry/containers/body.h"

#include <vector>

inline std::vector<double> BodyFigures(fBody* body)
{
    std::vector<double> out;
    if (!body)
        return out;
    for (f3dPoint* p = body->vertices.GetFirst(); p; p = body->vertices.GetNext())
        out.insert(out.end(), { p->x, p->y, p->z });
    for (f3dPolyFace* face = body->faces.GetFirst(); face; face = body->faces.GetNext())
        out.push_back(face->color);
    return out;
}
