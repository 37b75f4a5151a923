// A tower of its own, the scripted UI and an editor host over a display server that keeps every
// entity the editor draws, for the part editor's tests.
#pragma once

#include "../../app/fake_server.h"
#include "commands/parteditor/part_editor.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/rect.h"
#include "model/parts/plate/plankpart_fields.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/scripted_ui.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace editortest {

// The fake server with the editor's entities kept whole, in the order drawn.
class EntityServer : public viewtest::FakeDrawServer {
public:
    // The id is stored on the kept point, since tests read it back to see which part a drawn point
    // names.
    int32_t AddPointXyz(double x, double y, double z, int32_t id) override
    {
        f3dPoint p(x, y, z);
        p.id = id;
        drawnPoints.push_back(p);
        return 1;
    }
    HRESULT AddLine(const f3dLine& line) override
    {
        drawnLines.push_back(line);
        return S_OK;
    }
    HRESULT AddCircle(const f3dCircle& circle) override
    {
        drawnCircles.push_back(circle);
        return S_OK;
    }
    HRESULT AddRect(f3dRect& rect) override
    {
        drawnRects.push_back(rect);
        return S_OK;
    }
    // Empties the four entity lists but leaves workUcs alone. A redraw clears first, so after
    // several redraws the lists hold only the last drawing and tests can compare exact counts.
    int32_t ClearEntities() override
    {
        drawnPoints.clear();
        drawnLines.clear();
        drawnCircles.clear();
        drawnRects.clear();
        return 1;
    }
    // Copies the frame, so the caller's object may go away afterwards. The pointer must not be
    // null, because it is dereferenced at once.
    int32_t SetWorkUcs(const UCS_STRU* ucs) override
    {
        workUcs = *ucs;
        return 1;
    }
    // Filters by the feature tag and keeps drawing order, so index 0 is the first bend line drawn.
    // The result is a copy and stays valid after a later redraw clears drawnLines.
    std::vector<f3dLine> BendLines() const
    {
        std::vector<f3dLine> out;
        for (const f3dLine& l : drawnLines)
            if (l.feature == EDITOR_TAG_BEND_LINE)
                out.push_back(l);
        return out;
    }
    std::vector<f3dPoint> drawnPoints;
    std::vector<f3dLine> drawnLines;
    std::vector<f3dCircle> drawnCircles;
    std::vector<f3dRect> drawnRects;
    UCS_STRU workUcs;
};

// Editor host with one EntityServer behind all four drawing interfaces. Each Edit... or Choose...
// dialog is a callback that a test may set. One left unset returns false, which stands for a
// cancelled dialog, and leaves its arguments untouched.
class Host : public IPartEditorHost {
public:
    IDrawEntities* Entities() override { return &server; }
    IDrawSetup* Setup() override { return &server; }
    IDrawPick* Pick() override { return &server; }
    IDrawOperate* Operate() override { return &server; }
    bool InPartEditor() override { return inEditor; }
    void SetHandleBar(const CString& text, const std::vector<CString>& list) override
    {
        handleText = text;
        handleList = list;
    }
    // Hands out the host's own deques, so the editor changes them in place and tests read the
    // result from backList and forwardList. The newest entry is at the back.
    std::deque<uint32_t>* History(bool forward) override { return forward ? &forwardList : &backList; }
    void Invalidate() override { ++invalidated; }
    void SetDocModified() override { ++modified; }
    // A null part is recorded as 0, so a call without a part still leaves an entry and shows in
    // the size of the list.
    void ShowPartProperty(CPart* part) override { shownProperty.push_back(part ? part->handle : 0); }
    bool IsClientMode() override { return client; }
    // Outside client mode every mask passes. In client mode the mask must share a bit with
    // userBit: with userBit 1, mask 3 passes and mask 2 is refused.
    bool HasPermission(uint32_t mask) override { return !client || (mask & userBit) != 0; }
    void ResetPickMode() override { ++resets; }
    bool EditUcs(UCS_STRU& ucs, bool editZ) override { return editUcs ? editUcs(ucs, editZ) : false; }
    bool EditPoint(f3dPoint& p, bool canEdit) override { return editPoint ? editPoint(p, canEdit) : false; }
    bool EditLineProp(EditorLineProp& line) override { return editLine ? editLine(line) : false; }
    // The two points given are dropped; a callback sees and changes only x and y.
    bool EditProfileVertex(const f3dPoint&, const f3dPoint&, double& x, double& y) override
    {
        return editVertex ? editVertex(x, y) : false;
    }
    bool ChooseHuoQuFaceMode(EditorHuoQuFaceMode& mode) override { return chooseMode ? chooseMode(mode) : false; }
    bool EditCutPlane(f3dPoint& base, f3dPoint& normal) override
    {
        return cutPlane ? cutPlane(base, normal) : false;
    }
    std::optional<uint32_t> AskHandle() override { return askHandle; }
    // Label and initial value are noted before the answer is returned, so they can be checked even
    // when the prompt is answered with nothing. The answer stays in place for later calls until a
    // test changes it.
    std::optional<int32_t> InputInteger(const CString& label, int32_t initial) override
    {
        inputLabel = label;
        inputInitial = initial;
        return inputAnswer;
    }
    bool EditPadPlank(EditorPadPlank& pad) override { return editPad ? editPad(pad) : false; }
    bool EditFillPlank(EditorFillPlank& fill) override { return editFill ? editFill(fill) : false; }
    // Returned just as the test set it, so duplicates, handles of plates and handles of nothing
    // reach the command under test.
    std::vector<uint32_t> SelectedIds() override { return selected; }

    EntityServer server;
    bool inEditor = true;
    CString handleText;
    std::vector<CString> handleList;
    std::deque<uint32_t> backList, forwardList;
    int invalidated = 0, modified = 0, resets = 0;
    std::vector<uint32_t> shownProperty;
    bool client = false;
    uint32_t userBit = 1;
    std::function<bool(UCS_STRU&, bool)> editUcs;
    std::function<bool(f3dPoint&, bool)> editPoint;
    std::function<bool(EditorLineProp&)> editLine;
    std::function<bool(double&, double&)> editVertex;
    std::optional<uint32_t> askHandle;
    std::function<bool(EditorHuoQuFaceMode&)> chooseMode;
    std::function<bool(f3dPoint&, f3dPoint&)> cutPlane;
    std::function<bool(EditorPadPlank&)> editPad;
    std::function<bool(EditorFillPlank&)> editFill;
    std::optional<int32_t> inputAnswer;
    CString inputLabel;
    int32_t inputInitial = -1;
    std::vector<uint32_t> selected;
};

class EditorTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the tower is complete when it becomes the
    // current one.
    EditorTest()
    {
        // Turns a failure reported by the scripted UI into a non-fatal test failure, so the rest
        // of the test still runs.
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        previous = CTower::SetCurTower(&tower);
    }
    // Runs before the members are destroyed, so the script can still be verified and the global
    // current tower is put back before this tower dies.
    ~EditorTest() override
    {
        ui.Verify();
        CTower::SetCurTower(previous);
    }

    // A plate in the world frame with the outline given (x, y, face) in order.
    CPlankPart* Plank(std::initializer_list<std::array<double, 3>> outline, int faces = 1)
    {
        CPlankPart* p = tower.Plank.Add(true);
        p->faceCount = faces;
        p->ucs = DefaultEditorUcs();
        // The third number is the face word. Two digits mark a vertex shared by two faces: 12 lies
        // on the bend between faces 1 and 2.
        for (const auto& v : outline)
            p->vertexList.append(MakePlankVertex(v[0], v[1], 0, static_cast<int32_t>(v[2]), 0));
        return p;
    }
    // Puts the bolt at z = 0 with its axis along +Z, square to a plate made by Plank, and hangs it
    // on that plate by one reference. Calling AppendLsRef on further plates makes it a bolt of
    // several parts.
    CLsPart* Bolt(CPlankPart* p, double x, double y, int d = 20)
    {
        CLsPart* b = tower.Ls.Add(true);
        b->basePos = f3dPoint(x, y, 0);
        b->SetWorkNorm(f3dPoint(0, 0, 1));
        b->SetDiameter(d);
        p->AppendLsRef(b->GetLsRef(1), 0);
        return b;
    }
    // Sets the part directly instead of going through LoadEditPart. The edited part must be set
    // before the redraw, which takes it from the tower, and the assembly frame is computed for it
    // in between.
    void Edit(CPart* part)
    {
        tower.m_pEditPart = part;
        CalPartAssemblyUcs(tower, part);
        RedrawEditPart(host, tower);
    }
    // Whether a message box showed a text containing this.
    bool Said(const char* text) const
    {
        // Find gives the index of the match, so 0, a match at the very start, counts as found.
        for (const CString& m : ui.Messages())
            if (m.Find(text) >= 0)
                return true;
        return false;
    }
    static EditorPick PointPick(double x, double y, int32_t id = 0)
    {
        EditorPick p;
        p.type = ATOM_POINT;
        p.pos = f3dPoint(x, y, 0);
        p.id = id;
        return p;
    }
    // The start of the line goes into pos and its end into end; tag tells a special line, such as
    // a bend line, from a plain one.
    static EditorPick LinePick(f3dPoint a, f3dPoint b, int32_t tag = 0, int32_t id = 0)
    {
        EditorPick p;
        p.type = ATOM_LINE;
        p.pos = a;
        p.end = b;
        p.tag = tag;
        p.id = id;
        return p;
    }
    // Carries only the type and the bolt's handle, so a command given this pick has to find the
    // bolt by its id.
    static EditorPick CirclePick(const CLsPart* b)
    {
        EditorPick p;
        p.type = ATOM_CIRCLE;
        p.id = static_cast<int32_t>(b->handle);
        return p;
    }

    CScriptedUI ui;
    CTower tower;
    Host host;

private:
    CTower* previous = nullptr;
};

} // namespace editortest
