// The arcball: a rotation about a centre made of the drag under way, the finished drags and the
// key turns, fed by mouse drags and keys and applied to the OpenGL model-view matrix.
#pragma once

#include "display/quaternion.h"

class ArcBall {
public:
    // divisor: drag length in pixels per radian (the server passes 1000); drag: the starting
    // rotation of the drag under way (the server passes the identity).
    explicit ArcBall(double divisor = 1000.0, const Quaternion& drag = Quaternion());
    ArcBall(const ArcBall&) = default;
    ArcBall& operator=(const ArcBall&) = default;

    // Centre := point; the finished drags and the drag under way are dropped, the key turns stay.
    void SetCentre(const f3dPoint& centre);
    void GetCentre(f3dPoint* centre) const { *centre = m_centre; }
    const f3dPoint& Centre() const { return m_centre; }
    // The direction towards the viewer in model coordinates; (0, 0, 1) for a vector shorter than
    // about 3e-5 (squared length below 1e-9).
    void SetViewAxis(const f3dPoint& axis);
    const f3dPoint& ViewAxis() const { return m_viewAxis; }
    // Drag rotation := angle (radians) about (x, y, z); every other turn becomes the identity.
    void SetRotation(double angle, double x, double y, double z);

    void BeginDrag(const f3dPoint& worldPoint);
    // worldPoint: the world point under the cursor; scale: world units per pixel. The drag rotation
    // always refers to the drag start, so moving back to it undoes the drag.
    void Drag(const f3dPoint& worldPoint, double scale);
    void EndDrag(const f3dPoint& worldPoint);
    // Page Up/Down about z, Left/Right about y, Up/Down about x (and the number-pad twins), by the
    // key step; every key commits.
    void KeyRotate(int virtualKey);
    // Folds the drag rotation into the finished drags and refreshes the key matrix.
    void Commit();

    // T+ · R(drag) · T− · accumulated · T+ · R(key) · T−, T± the translations by ± the centre.
    void GetTransform(double m[16]) const;
    // Multiplies the current OpenGL matrix by the transform above.
    void Apply() const;

    double Divisor() const { return m_divisor; }
    void SetDivisor(double divisor) { m_divisor = divisor; }
    int KeyStep() const { return m_keyStep; }
    void SetKeyStep(int degrees) { m_keyStep = degrees; }
    bool IsDragging() const { return m_dragging; }
    const Quaternion& DragRotation() const { return m_drag; }
    const Quaternion& KeyRotation() const { return m_key; }
    const double* Accumulated() const { return m_accumulated; }
    const double* KeyMatrix() const { return m_keyMatrix; }

private:
    // T+ · R(q) · T− about the current centre.
    void RotationAboutCentre(const Quaternion& q, double m[16]) const;

    f3dPoint m_centre;
    f3dPoint m_viewAxis{0, 0, 1};
    double m_accumulated[16];
    Quaternion m_key;
    double m_keyMatrix[16];
    Quaternion m_drag;
    f3dPoint m_dragStart;
    bool m_dragging = false;
    int m_keyStep = 5;
    double m_divisor;
};
