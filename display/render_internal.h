// Drawing steps of a frame shared by the renderer's source files (not part of the server's interface).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

class CEntityScope;
class CEntityStore;
class CLineMarkLayer;
struct CFrameView;
struct f3dPoint;
class f3dPolyFace;

namespace render {

// The farthest from the origin a solid's point may lie to be drawn (display units, millimetres): far
// beyond any tower, and well inside what a float holds and GLU's tessellator works with.
inline constexpr double kMaxDrawableCoordinate = 1e12;
// Finite and within kMaxDrawableCoordinate: a body with another point is left out.
bool IsDrawableCoordinate(double v);
// Thrown inside the solids' builders for a face with such a point.
inline constexpr const char* kLeftOutText = "实体有无效坐标,未画出";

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

// The software renderer (llvmpipe) sets up and bins primitives on the calling thread and hands the
// binned scene to its raster threads only when the commands are flushed (or its scene memory is
// full); until then those threads stand idle. A draw of at least this many independent primitives
// is therefore handed over in parts of this many, each followed by glFlush, so that the raster
// threads fill the first parts (and the lines before the markers and solids) while the rest is
// still being set up. Parts of independent points, segments or triangles give the same pixels as
// the whole draw (tests compare the two with tiny parts).
inline int flushPrimitives = 25000;
// The bounding boxes of tiny solids a frame writes after their block's vertices before it hands them
// to OpenGL (three faces each); a setting for tests.
inline size_t boxesPerHandOver = 512;
// The parts handed over so far (a count for tests; the solids' side context hands over parts too).
inline std::atomic<size_t> partsFlushed { 0 };
// The vertices (or indices) of one such part, of primitives of `perPrimitive` each.
int PartIndices(int perPrimitive);
// glDrawArrays of `count` vertices from `first` on, of primitives of `perPrimitive` vertices each
// (GL_POINTS 1, GL_LINES 2, GL_TRIANGLES 3), in parts as above.
void DrawArraysInParts(unsigned mode, int first, int count, int perPrimitive);
// glDrawElements of `count` unsigned-int indices, in parts as above; `handed`, when given, is told
// after each part (or the whole draw) how many of the indices are handed over so far.
void DrawElementsInParts(unsigned mode, int count, const uint32_t* indices, int perPrimitive,
    const std::function<void(int handed)>& handed = {});
// The frame right after a compile of solids of at least this many triangles (their levels of detail
// together) shows the progress window while it draws them: on the software renderer such a frame
// takes a second and more, all of it on the view's thread, and it is the one the user waits for
// after the compile. The 20,000-angle lattice tower's solids hold some 6.4 million triangles and its
// first frame takes 1 to 1.3 s; the 5,000-angle tower's 1.6 million take 0.3 s, and half a second
// and more on a busy machine.
inline size_t frameProgressTriangles = 1000000;

// The start markers of lines at the given centres (x, y, z in turn): crosses of the three axis
// directions with arms `half` world units long each way. Leaves the point size at pointSize.
void DrawLineStartMarks(const std::vector<float>& centres, double half, float pointSize);
// From this many line start markers on, a frame has them set by a side context (markLayer of
// DrawWireframe) while it draws the lines. A marker costs the frame's thread some 0.2 µs, and the
// layer 2 to 3 ms of its own (a pass over the whole frame to lay it in): at 1920 × 1080 the frame
// took as long either way at 10,000 markers and some 2 ms less at 20,000 when the side context
// still drew them as sprites. Set on the processor they cost less, so the layer pays off from
// here on all the more.
inline int layerMarks = 20000;
// The frames whose markers were laid in from the side context so far (a count for tests).
inline size_t marksLayered = 0;
// Of those, the frames for which the side context set the markers anew rather than laying in the
// ones it held from the frame before (a count for tests).
inline size_t marksSetAside = 0;
// Of those set anew, the frames whose plain lines changed in a few segments only (a line selected
// or let go): the side context set again only the cells those segments reach (a count for tests).
inline size_t linesSetInPart = 0;
// From this many segments or markers on, the side context of the start markers sets them with as many
// threads as the process may use (a setting for tests).
inline size_t layerThreadsFrom = 4096;
// From this many plain lines on (width 1, no dash, not selected; the group the frame draws last), a
// frame has them set by the side context of the start markers (markLayer of DrawWireframe) while it
// draws the rest of the wireframe, where all of them lie within the view. A short line costs the
// software renderer some 2 µs of its threads' time; set on the processor, a tenth of that, and the
// layer 5 to 10 ms of its own (its pictures handed over and a pass to lay them in).
inline int layerLines = 20000;
// The frames whose plain lines were laid in from the side context so far (a count for tests).
inline size_t linesLayered = 0;
// From this many lines on, a frame that shows the wireframe over the solids has the solids drawn
// by a side context (CSolidLayer) while it draws the wireframe. The frame's thread sets up both in
// turn otherwise: 100,000 lines over 10,000 boxes take it 22 and 12 ms. The layer costs a pass
// over the cells of the frame the solids reach, to lay them in.
inline int layerSolids = 20000;
// The frames whose solids were laid in from the side context so far (a count for tests).
inline size_t solidsLayered = 0;
// Of those, the frames for which the side context drew the solids anew rather than laying in the
// picture it held from the frame before (a count for tests).
inline size_t solidsDrawnAside = 0;
// The wireframe entities of the store, in the frame's order; every point, line, circle and
// rectangle drawn is taken into scope on the way (the lists are walked once a frame). markLayer,
// where set, gives the layer for many start markers (null where there is none).
void DrawWireframe(const CFrameView& view, CEntityStore& store, CEntityScope& scope,
    const std::function<CLineMarkLayer*()>& markLayer = {});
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

// The selected points and lines alone, green, over whatever the frame drew (the solids without the
// wireframe over them would hide what is selected); nothing when none is selected.
void DrawSelectedEntities(CEntityStore& store);

} // namespace render
