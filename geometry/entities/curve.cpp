// Construction of the curve record.
#include "geometry/entities/curve.h"

f3dCurve::DATA::DATA()
    : para {}
{
}

f3dCurve::f3dCurve()
    : para {}
{
    atom_type = ATOM_LINE;
}
