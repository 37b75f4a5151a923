// Drawing steps of a frame shared by the renderer's source files (not part of the server's interface).
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

class CEntityStore;
struct CFrameView;
struct f3dPoint;
class f3dPolyFace;

namespace render {

// Newell's normal of a face's outline, for faces that cannot give their own coordinate system.
f3dPoint OutlineNormal(f3dPolyFace& face);
// The z axis of the face's own coordinate system (f3dPolyFace::GetPolyUCS), exactly, without working out
// the rest of it; false where the face has no system. Throws what that throws.
bool FaceNormal(const f3dPolyFace& face, f3dPoint& normal);

// COLORREF 0x00BBGGRR to three floats in 0 .. 1.
void ColorOf(uint32_t colorRef, float rgb[3]);
// glColor3f of a COLORREF.
void SetColor(uint32_t colorRef);
// Stipple pattern of a pen style (always used with factor 4): 1 dash, 3 dash-dot, 4 dash-dot-dot, else solid.
uint16_t StipplePattern(int32_t penStyle);

// The start markers of lines at the given centres (x, y, z in turn): crosses of the three axis
// directions with arms `half` world units long each way. Leaves the point size at pointSize.
void DrawLineStartMarks(const std::vector<float>& centres, double half, float pointSize);
// The wireframe entities of the store, in the frame's order.
void DrawWireframe(const CFrameView& view, CEntityStore& store);
// The rotation-centre marker and the axis icon of the display system.
void DrawRotationAxes(const CFrameView& view);
// The work coordinate system as three arrows with their letters.
void DrawWorkUcsAxes(const CFrameView& view);
// The letter 'X', 'Y' or 'Z' as line strokes around p, in the plane spanned by right and up
// (unit vectors), one stroke unit being `unit` long; the strokes reach 3 to 10 units from p.
void DrawAxisLetter(char letter, const f3dPoint& p, const f3dPoint& right, const f3dPoint& up, double unit);

// The text of a thrown geometry or model message (a C string, a string object or a standard
// exception), or empty for anything else.
std::string ThrownText(std::exception_ptr error);

} // namespace render
