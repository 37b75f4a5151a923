// The editor: prompts and typed input, entity and point picks, selection sets with filters,
// dragging, tracked input and object snap, over an input source and an optional display. The
// command line, a script and the window are input sources; the window is also the display.
#pragma once

#include "cadhost/sdk/cad_database.h"
#include "cadhost/sdk/cad_status.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

namespace cad {

// One input: a line as typed on the command line ("x,y", a number, a word, "" for Enter), a point
// picked with the mouse, the cursor moved (tracked input only), Esc, or the end of the input.
struct InputEvent {
    enum Kind { Line, Pick, Move, Cancel, End };
    Kind kind = End;
    std::string text;
    Point3 point;
};

class IInputSource {
public:
    virtual ~IInputSource() = default;
    // The next input; prompt is what the host is asking for. tracking: cursor moves are wanted.
    virtual InputEvent Next(const std::string& prompt, bool tracking) = 0;
};

// What follows the cursor while a point is asked for: a line from the base point, a rectangle
// from the first corner, or a selection window (Selection: a window drawn rightwards, a crossing
// leftwards).
enum class Rubber { None, Line, Rectangle, Window, Crossing, Selection };

// What the window does for the editor. Without a window the host runs with none.
class IDisplay {
public:
    virtual ~IDisplay() = default;
    virtual void Regenerate() = 0;                  // the drawing or its layers changed
    virtual void SetView(const Extents& window) = 0; // zoom to this part of the drawing
    virtual void Highlight(const std::vector<Handle>& entities, bool on) = 0;
    // While dragging: the entities drawn moved by the transform (an identity ends the preview).
    virtual void ShowDrag(const std::vector<Handle>& entities, const Matrix4& transform) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // A line for the command-line history.
    virtual void Print(const std::string& text) = 0;
    // While a point is asked for: the shape drawn from base to the cursor (None ends it).
    virtual void ShowRubber(Rubber kind, Point3 base)
    {
        (void)kind;
        (void)base;
    }
};

// A selection set: entity handles in selection order.
class SelectionSet {
public:
    void Add(Handle h);
    bool Remove(Handle h);
    bool Contains(Handle h) const;
    void Clear()
    {
        m_items.clear();
        m_members.clear();
    }
    std::size_t Length() const { return m_items.size(); }
    Handle Item(std::size_t i) const { return i < m_items.size() ? m_items[i] : 0; }
    const std::vector<Handle>& Items() const { return m_items; }

private:
    std::vector<Handle> m_items;
    std::unordered_set<Handle> m_members; // beside the order, so that a large set is built in linear time
};

// A filter list: every item must match. Code 0 the entity type ("LINE", "POINT,MTEXT"), 8 the
// layer, 6 the line type (texts are patterns: * ? # @, ',' between alternatives, a leading ~
// negates), 62 the colour number.
using FilterList = DataList;
bool MatchesFilter(const Database& db, const Entity& entity, const FilterList& filter);
// Wildcard match of a name against a pattern, letter case ignored ("DIM*,SIZE?").
bool MatchesPattern(std::string_view name, std::string_view pattern);

// An answer handed to a host command run from a plug-in: a text, an integer, a real or a point.
using CommandArg = std::variant<std::string, int, double, Point3>;

// The transform callback of a drag: the cursor point in, the transform to show out; RTNORM.
using DragCallback = std::function<int(Point3 cursor, Matrix4& transform)>;

// Command flags: 0 modal; kUsesPickFirst keeps the selection made before the command.
inline constexpr int kUsesPickFirst = 2;
// The command is not an undo step of its own (UNDO itself, the file commands).
inline constexpr int kNoUndoStep = 0x1000;

// How a plug-in hands entities to a host command's "Select objects:" prompt: "#2A #2B".
std::string SelectionText(const SelectionSet& set);

class Editor;
// The editor of the host (one per process); null before the host has made it.
Editor* CurrentEditor();

class Editor {
public:
    Editor();
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // ---- the working drawing
    Database& Db() { return *m_db; }
    const std::string& DrawingPath() const { return m_path; }
    void SetDrawing(std::unique_ptr<Database> db, std::string path);

    // Whether the drawing changed since it was opened or last saved: any object changed, added
    // or erased, any undo, any header value but the extents (they follow the entities).
    bool DrawingChanged() const;
    // The drawing as it is now is the one in its file (just opened or saved).
    void NoteDrawingSaved();
    // The drawing holds work its file lacks (a recovery copy was opened in its place).
    void NoteDrawingChanged() { m_changedMark = true; }
    // Whether QUIT, EXIT, closing the window and OPEN ask before they drop a changed drawing: a
    // person at the command line or in the window is asked; a script only when it set ASKSAVE.
    bool AsksToSave() const { return m_askToSave; }
    void SetAsksToSave(bool on) { m_askToSave = on; }

    // ---- where input comes from and where output goes
    void SetInput(IInputSource* input) { m_input = input; }
    void SetDisplay(IDisplay* display) { m_display = display; }
    IDisplay* Display() const { return m_display; }
    // Every line the host printed, prompts included (tests read it).
    const std::vector<std::string>& Transcript() const { return m_transcript; }
    // Prints a text (prompts and messages); "\n" starts a new line.
    void Print(const std::string& text);
    // Whether host commands echo their prompts (CMDECHO).
    int CommandEcho() const { return m_cmdecho; }
    void SetCommandEcho(int on) { m_cmdecho = on; }

    // ---- input: each returns RTNORM, RTNONE (Enter), RTCAN (Esc, end of a script), RTKWORD (a
    // keyword of the list given, in LastKeyword()); a wrong answer is asked for again.
    int GetPoint(const std::string& prompt, Point3& out, const Point3* base = nullptr, const std::string& keywords = "");
    // The other corner of a rectangle from base (a rectangle follows the cursor).
    int GetCorner(const std::string& prompt, Point3 base, Point3& out);
    int GetInteger(const std::string& prompt, int& out, const std::string& keywords = "");
    int GetReal(const std::string& prompt, double& out, const std::string& keywords = "");
    int GetString(const std::string& prompt, std::string& out);
    // A keyword of the space-separated list (letter case ignored, a unique beginning is enough).
    int GetKeyword(const std::string& prompt, const std::string& keywords, std::string& out);
    const std::string& LastKeyword() const { return m_keyword; }
    // Picks an entity at a point (typed "x,y" or picked): the nearest one within the aperture.
    // A pick that asks for points (preferPoints) takes the nearest POINT within the aperture
    // over any line or other entity through the pick: a node mark under the ends of members.
    int EntSel(const std::string& prompt, Handle& entity, Point3& picked, bool preferPoints = false);
    // The visible entity nearest to a point within the aperture (a POINT first when
    // preferPoints); 0 when none.
    Handle PickAt(Point3 point, bool preferPoints = false);
    // Snaps a point to the named modes ("end,mid,cen,nod,int"); false when nothing is near.
    bool Osnap(Point3 point, const std::string& modes, Point3& out) const;
    double Aperture() const { return m_aperture; }
    void SetAperture(double drawingUnits) { m_aperture = drawingUnits; }

    // ---- selection. Modes: "" asks the user (picks, "W"/"C" two corners, "WP"/"CP" a polygon,
    // "ALL", "L", "P", Enter ends); "X" or "ALL"/"A" every entity of the drawing; "W"/"C" two
    // points; "WP"/"CP" a polygon; "L" the last entity; "P" the previous set; "I" the pick-first
    // set. RTNORM with at least one entity, RTERROR when none passed, RTCAN when cancelled.
    int Select(const std::string& mode, const std::vector<Point3>& points, const FilterList& filter, SelectionSet& out);
    SelectionSet& PickFirst() { return m_pickFirst; }
    void Highlight(const SelectionSet& set, bool on);

    // ---- dragging and tracked input
    // Drags the set from base: each cursor position goes through the callback; the released
    // point is returned. RTNORM when a point was given, RTCAN/RTNONE otherwise (nothing moves).
    int Drag(const SelectionSet& set, const std::string& prompt, Point3 base, const DragCallback& callback, Point3& released);
    void TransformSelection(const SelectionSet& set, const Matrix4& transform);
    // One input with the cursor tracked: type kGrDrag (moved), kGrPick (picked) or kGrKey (a
    // typed line, a point typed "x,y" counts as picked). RTCAN at Esc and at the end of a script.
    int GrRead(bool tracking, int& type, Point3& point);

    // ---- host commands
    // Runs a host command by its name with these answers; when they run out it reads on from
    // the input. RTNORM when the command ran, RTERROR when it failed or is unknown.
    int Command(const std::vector<CommandArg>& answers);
    // Runs one line typed at the command prompt (a command name, or empty to repeat nothing).
    int RunCommandLine(const std::string& name);
    // Handlers of host and plug-in commands; returning RTNORM or RTERROR.
    using CommandHandler = std::function<int(Editor&)>;
    void AddCommand(const std::string& group, const std::string& name, int flags, CommandHandler handler);
    void RemoveGroup(const std::string& group);
    bool HasCommand(const std::string& name) const;
    // Every command as (group, name), in the order they were registered.
    std::vector<std::pair<std::string, std::string>> CommandList() const;
    // Zoom state (kept without a window too, for ZOOM Previous and plotting).
    const Extents& View() const { return m_view; }
    void SetView(const Extents& window, bool remember = true);
    bool PreviousView();
    // Set by QUIT: the host ends after the running input.
    bool QuitRequested() const { return m_quit; }
    void RequestQuit() { m_quit = true; }

    // Strict input (scripts): a wrong answer or an unknown command is not asked for again but
    // fails the run; Failure() says what went wrong.
    void SetStrict(bool strict) { m_strict = strict; }
    bool RejectIsFatal() const { return m_strict; }
    void Fail(const std::string& message);
    const std::string& Failure() const { return m_failure; }

    // ---- internals the command implementations use
    // The keyword of the space-separated list that text names (exactly or by a unique
    // beginning, letter case ignored).
    static std::optional<std::string> MatchKeyword(const std::string& text, const std::string& keywords);
    // The next raw input: queued command answers first, then the input source.
    InputEvent NextInput(const std::string& prompt, bool tracking = false);
    // Parses "x,y[,z]" (or "@dx,dy" relative to base); nullopt for anything else.
    static std::optional<Point3> ParsePoint(const std::string& text, const Point3* base = nullptr);

private:
    struct Registered {
        std::string group;
        std::string name;
        int flags = 0;
        CommandHandler handler;
    };
    class SpatialIndex;
    SpatialIndex& Index();
    int AskSelection(const FilterList& filter, SelectionSet& out);
    // A point, with the rubber shape from base following the cursor meanwhile.
    int AskPoint(const std::string& prompt, Point3& out, const Point3* base, const std::string& keywords, Rubber rubber);
    void ShowRubber(Rubber kind, Point3 base = {});

    std::unique_ptr<Database> m_db;
    std::string m_path;
    IInputSource* m_input = nullptr;
    IDisplay* m_display = nullptr;
    std::vector<std::string> m_transcript;
    std::string m_line; // the output line being written
    std::vector<std::string> m_answers; // command answers not yet taken
    std::string m_keyword;
    std::vector<Registered> m_commands;
    SelectionSet m_pickFirst;
    SelectionSet m_previous;
    Extents m_view;
    std::vector<Extents> m_views;
    double m_aperture = 3.0;
    int m_cmdecho = 1;
    int m_commandDepth = 0;
    bool m_quit = false;
    bool m_strict = false;
    bool m_askToSave = false;
    bool m_changedMark = false;
    std::uint64_t m_savedRevision = 0;
    HeaderVars m_savedHeader;
    std::string m_failure;
    std::unique_ptr<SpatialIndex> m_index;
};

} // namespace cad
