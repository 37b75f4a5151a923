// Dragging a selection set with a transform callback, and tracked input.
#include "cadhost/sdk/cad_editor.h"

namespace cad {

// Runs the input loops that follow the cursor. Drag takes events from NextInput, turns each point
// into a move from the base, hands it to the callback and shows the set there until a point, Enter
// or a cancel ends it; it does not transform the entities itself, which is what TransformSelection
// does. GrRead returns single events as a type and a point.
int Editor::Drag(const SelectionSet& set, const std::string& prompt, Point3 base, const DragCallback& callback, Point3& released)
{
    released = base;
    Matrix4 transform;
    // The group and a line from the base point follow the cursor until a point is given.
    ShowRubber(Rubber::Line, base);
    // Its destructor takes the rubber line down on every way out, exceptions included.
    struct EndRubber {
        Editor& editor;
        ~EndRubber() { editor.ShowRubber(Rubber::None); }
    } endRubber { *this };
    for (;;) {
        InputEvent event = NextInput(prompt, true);
        std::optional<Point3> point;
        switch (event.kind) {
        case InputEvent::Cancel:
        case InputEvent::End:
            if (m_display)
                m_display->ShowDrag(set.Items(), Matrix4());
            return RTCAN;
        case InputEvent::Move:
        case InputEvent::Pick: point = event.point; break;
        case InputEvent::Line:
            if (event.text.empty()) {
                // The identity matrix puts the shown set back where it was.
                if (m_display)
                    m_display->ShowDrag(set.Items(), Matrix4());
                return RTNONE;
            }
            point = ParsePoint(event.text, &base);
            if (!point) {
                Print("Point or option keyword required.\n");
                if (m_strict) {
                    Fail("Point or option keyword required.");
                    return RTCAN;
                }
                continue;
            }
            break;
        }
        // Measured from the base, not from the last event: base (10,0) and cursor (13,4) give a
        // move of (3,4).
        transform = Matrix4::Translation(*point - base);
        if (callback)
            callback(*point, transform);
        if (m_display)
            m_display->ShowDrag(set.Items(), event.kind == InputEvent::Move ? transform : Matrix4());
        if (event.kind != InputEvent::Move) {
            released = *point;
            return RTNORM;
        }
    }
}

void Editor::TransformSelection(const SelectionSet& set, const Matrix4& transform)
{
    // Handles that do not open as an entity are passed over.
    for (Handle h : set.Items())
        if (auto* entity = m_db->OpenAs<Entity>(h))
            entity->Transform(transform);
    if (m_display)
        m_display->Regenerate();
}

int Editor::GrRead(bool tracking, int& type, Point3& point)
{
    for (;;) {
        InputEvent event = NextInput("", tracking);
        switch (event.kind) {
        case InputEvent::Cancel:
        case InputEvent::End: return RTCAN;
        case InputEvent::Move:
            if (!tracking)
                continue;
            type = kGrDrag;
            point = event.point;
            return RTNORM;
        case InputEvent::Pick:
            type = kGrPick;
            point = event.point;
            return RTNORM;
        case InputEvent::Line:
            // Text that is no point, an empty line included, is reported as a key and leaves the
            // point as it was.
            if (auto p = ParsePoint(event.text)) {
                type = kGrPick;
                point = *p;
            } else {
                type = kGrKey;
            }
            return RTNORM;
        }
    }
}

} // namespace cad
