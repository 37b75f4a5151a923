// Arcball rotation: drags and keys into quaternions, and the transform they make together.
#include "display/arcball.h"

#include <GL/gl.h>

// Builds a view rotation from three layers: the quaternion of the drag under way, a matrix of the
// finished drags and a quaternion of the key turns. Drag replaces the first layer, KeyRotate
// extends the last, and Commit folds the drag into the matrix. GetTransform combines all three
// about the centre, and Apply hands the result to OpenGL. A drag runs from BeginDrag through Drag
// to EndDrag; Drag does nothing outside that span.
ArcBall::ArcBall(double divisor, const Quaternion& drag) : m_drag(drag), m_divisor(divisor)
{
    mat4::Identity(m_accumulated);
    mat4::Identity(m_keyMatrix);
}

void ArcBall::SetCentre(const f3dPoint& centre)
{
    m_centre = centre;
    mat4::Identity(m_accumulated);
    m_drag = Quaternion();
}

void ArcBall::SetViewAxis(const f3dPoint& axis)
{
    if (axis.mod2() < 1e-9)
        m_viewAxis = f3dPoint(0, 0, 1);
    else
        m_viewAxis = axis;
}

void ArcBall::SetRotation(double angle, double x, double y, double z)
{
    m_drag = Quaternion::FromAngleAxis(angle, f3dPoint(x, y, z));
    m_key = Quaternion();
    mat4::Identity(m_accumulated);
    mat4::Identity(m_keyMatrix);
}

void ArcBall::BeginDrag(const f3dPoint& worldPoint)
{
    m_dragStart = worldPoint;
    m_dragging = true;
    // Folds in a rotation still held in m_drag, for instance from SetRotation, because the first
    // Drag would overwrite it.
    Commit();
}

void ArcBall::Drag(const f3dPoint& worldPoint, double scale)
{
    if (!m_dragging || scale == 0)
        return;
    f3dPoint d = worldPoint - m_dragStart;
    d = f3dPoint(d.x / scale, d.y / scale, d.z / scale); // pixels, in model coordinates
    // The axis is expressed in the frame in which the drag rotation acts: after the key turns and
    // the finished drags.
    f3dPoint axis = m_viewAxis ^ d;
    axis = mat4::TransformDirection(m_keyMatrix, axis);
    axis = mat4::TransformDirection(m_accumulated, axis);
    // Without movement the cross product is zero; the x axis stands in, and the angle of 0 makes
    // its choice irrelevant.
    if (axis.mod2() < 1e-9)
        axis = f3dPoint(1, 0, 0);
    // With divisor 1000, a move of 200 world units at scale 2 is 100 pixels and turns by 0.1
    // radian.
    m_drag = Quaternion::FromAngleAxis(d.mod() / m_divisor, axis);
}

void ArcBall::EndDrag(const f3dPoint& /*worldPoint*/)
{
    m_dragging = false;
    m_dragStart = f3dPoint();
    Commit();
}

void ArcBall::KeyRotate(int virtualKey)
{
    f3dPoint axis;
    double sign = 0;
    switch (virtualKey) {
    case 0x21: // Page Up
    case 0x69: // number-pad 9
        axis.Set(0, 0, 1), sign = 1;
        break;
    case 0x22: // Page Down
    case 0x63: // number-pad 3
        axis.Set(0, 0, 1), sign = -1;
        break;
    case 0x25: // Left
    case 0x64: // number-pad 4
        axis.Set(0, 1, 0), sign = -1;
        break;
    case 0x26: // Up
    case 0x68: // number-pad 8
        axis.Set(1, 0, 0), sign = -1;
        break;
    case 0x27: // Right
    case 0x66: // number-pad 6
        axis.Set(0, 1, 0), sign = 1;
        break;
    case 0x28: // Down
    case 0x62: // number-pad 2
        axis.Set(1, 0, 0), sign = 1;
        break;
    default:
        break;
    }
    // Other keys leave sign at 0, so no rotation is built from an axis that was not chosen.
    if (sign != 0) {
        double angle = sign * m_keyStep * 0.01745329251994;
        // About the model's own axis, inside the turns made before.
        m_key *= Quaternion::FromAngleAxis(angle, axis);
    }
    Commit();
}

void ArcBall::RotationAboutCentre(const Quaternion& q, double m[16]) const
{
    double tPlus[16], tMinus[16], r[16];
    mat4::Translation(tPlus, m_centre.x, m_centre.y, m_centre.z);
    mat4::Translation(tMinus, -m_centre.x, -m_centre.y, -m_centre.z);
    q.ToMatrix(r);
    mat4::Multiply(m, tPlus, r);
    mat4::Multiply(m, m, tMinus);
}

void ArcBall::Commit()
{
    double dragAbout[16];
    RotationAboutCentre(m_drag, dragAbout);
    mat4::Multiply(m_accumulated, dragAbout, m_accumulated);
    // Must follow the fold, otherwise GetTransform would count the same drag twice.
    m_drag = Quaternion();
    RotationAboutCentre(m_key, m_keyMatrix);
}

void ArcBall::GetTransform(double m[16]) const
{
    double dragAbout[16], keyAbout[16];
    RotationAboutCentre(m_drag, dragAbout);
    // Rebuilt from m_key rather than taken from m_keyMatrix, because SetCentre moves the centre
    // without refreshing that matrix.
    RotationAboutCentre(m_key, keyAbout);
    mat4::Multiply(m, dragAbout, m_accumulated);
    mat4::Multiply(m, m, keyAbout);
}

void ArcBall::Apply() const
{
    double m[16];
    GetTransform(m);
    glMultMatrixd(m);
}
