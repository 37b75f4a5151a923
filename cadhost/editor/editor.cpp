// The editor: the working drawing, printed output, typed input and the command table.
#include "cadhost/sdk/cad_editor.h"

#include "cadhost/dxf/dxf_text.h"
#include "cadhost/editor/spatial_index.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace cad {

namespace {

// Keeps the working drawing with its saved state, transcript, views and commands, and turns input
// into typed values. The Get functions loop over NextInput, which serves answers queued by Command
// before it asks the live input; points, integers and reals share the loop in AskValue.
// RunCommandLine finds a command and runs its handler, which may call Command and so enter it
// again. The pointer here is set by the newest editor and is what CurrentEditor returns, null once
// that editor is gone.
Editor* g_editor = nullptr;

std::string Upper(std::string s)
{
    // toupper is undefined for negative values, which a plain char above 127 may be, hence the
    // cast.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string ArgText(const CommandArg& arg)
{
    if (auto* text = std::get_if<std::string>(&arg))
        return *text;
    if (auto* i = std::get_if<int>(&arg))
        return std::to_string(*i);
    if (auto* d = std::get_if<double>(&arg))
        return dxf::RealText(*d);
    // The form x,y,z is what ParsePoint splits at the commas when the answer is read back.
    const Point3 p = std::get<Point3>(arg);
    return dxf::RealText(p.x) + "," + dxf::RealText(p.y) + "," + dxf::RealText(p.z);
}

// A coordinate of a picked point as the command line echoes it: four decimals at most, as a
// drawing's units are shown ("305.8535", "-12.5", "0"), not every digit the cursor gave.
std::string PickedText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string s = text;
    // The decimal point stops this loop, so zeros of the whole part stay: "100.0000" becomes
    // "100." and then "100".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    // A tiny negative value such as -0.00001 prints as "-0.0000" and is cut down to "-0".
    return s == "-0" ? "0" : s;
}

} // namespace

Editor* CurrentEditor() { return g_editor; }

Editor::Editor()
    : m_db(std::make_unique<Database>())
{
    g_editor = this;
    // Sets the point of comparison, so a new empty drawing does not count as changed.
    NoteDrawingSaved();
}

Editor::~Editor()
{
    // An editor made later has taken the pointer over and must keep it.
    if (g_editor == this)
        g_editor = nullptr;
}

void Editor::SetDrawing(std::unique_ptr<Database> db, std::string path)
{
    m_path = std::move(path);
    if (!db)
        return; // a new name for the same drawing
    m_db = std::move(db);
    // Must follow the exchange of the database, since it records the revision and header of the
    // one now held.
    NoteDrawingSaved();
    // Selections and the index refer to the old drawing's objects and mean nothing in the new one.
    m_pickFirst.Clear();
    m_previous.Clear();
    m_index.reset();
    if (m_display)
        m_display->Regenerate();
}

bool Editor::DrawingChanged() const
{
    HeaderVars header = m_db->Header();
    // The extents are taken from the saved header before the comparison, so a change in them alone
    // does not mark the drawing as changed.
    header.extmin = m_savedHeader.extmin;
    header.extmax = m_savedHeader.extmax;
    return m_changedMark || m_db->Revision() != m_savedRevision || !(header == m_savedHeader);
}

void Editor::NoteDrawingSaved()
{
    m_changedMark = false;
    m_savedRevision = m_db->Revision();
    m_savedHeader = m_db->Header();
}

void Editor::Print(const std::string& text)
{
    // Only finished lines reach the transcript and the display. After "a\nb" the "a" is out and
    // "b" waits in m_line for the next newline or prompt.
    for (char c : text) {
        if (c == '\n') {
            m_transcript.push_back(m_line);
            if (m_display)
                m_display->Print(m_line);
            m_line.clear();
        } else {
            m_line += c;
        }
    }
}

InputEvent Editor::NextInput(const std::string& prompt, bool tracking)
{
    // Queued answers come before live input and arrive as typed lines, one for each call.
    if (!m_answers.empty()) {
        InputEvent event { InputEvent::Line, m_answers.front(), {} };
        m_answers.erase(m_answers.begin());
        if (m_cmdecho)
            Print(prompt + event.text + "\n");
        return event;
    }
    if (!m_line.empty() || !prompt.empty()) {
        // The prompt line stands in the transcript with what was answered.
        std::string shown = m_line + prompt;
        // The waiting text now stands in shown, which is printed with the answer; left in m_line
        // it would appear twice.
        m_line.clear();
        InputEvent event = m_input ? m_input->Next(shown, tracking) : InputEvent {};
        if (event.kind == InputEvent::Line)
            Print(shown + event.text + "\n");
        else if (event.kind == InputEvent::Pick)
            Print(shown + PickedText(event.point.x) + "," + PickedText(event.point.y) + "\n");
        else if (event.kind != InputEvent::Move)
            Print(shown + (event.kind == InputEvent::Cancel ? "*Cancel*" : "") + "\n");
        return event;
    }
    return m_input ? m_input->Next("", tracking) : InputEvent {};
}

std::optional<Point3> Editor::ParsePoint(const std::string& text, const Point3* base)
{
    std::string s = text;
    bool relative = false;
    // With base (10,10,0), "@3,4" gives (13,14,0); without a base the offset counts from the
    // origin.
    if (!s.empty() && s[0] == '@') {
        relative = true;
        s.erase(0, 1);
    }
    std::vector<double> values;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) {
        auto value = dxf::ParseReal(item);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    // getline yields no item after a last comma, so "1,2," would pass as two values without the
    // separate test. Empty text fails by its count of 0.
    if (values.size() < 2 || values.size() > 3 || (!s.empty() && s.back() == ','))
        return std::nullopt;
    Point3 p { values[0], values[1], values.size() == 3 ? values[2] : 0.0 };
    if (relative)
        p = p + (base ? *base : Point3 {});
    return p;
}

std::optional<std::string> Editor::MatchKeyword(const std::string& text, const std::string& keywords)
{
    if (text.empty())
        return std::nullopt;
    const std::string upperText = Upper(text);
    std::stringstream in(keywords);
    std::string keyword, found;
    int matches = 0;
    while (in >> keyword) {
        const std::string upperKeyword = Upper(keyword);
        // A full match wins at once, even where the text also shortens another keyword.
        if (upperKeyword == upperText)
            return keyword;
        // A keyword may be shortened down to its leading capitals: "CPolygon" to "CP", "LOck"
        // to "LO"; a keyword without small letters only to itself.
        std::size_t capitals = 0;
        while (capitals < keyword.size() && std::isupper(static_cast<unsigned char>(keyword[capitals])))
            ++capitals;
        if (capitals == keyword.size() || capitals == 0)
            capitals = keyword.size();
        // For "LOck", "L" is too short, while "LO" and "LOC" match.
        if (upperText.size() >= capitals && upperKeyword.rfind(upperText, 0) == 0) {
            found = keyword;
            ++matches;
        }
    }
    // A shortening that fits two keywords counts as none: "CP" with both "CPolygon" and
    // "CPrevious" finds nothing.
    if (matches == 1)
        return found;
    return std::nullopt;
}

namespace {

// The common end of every typed input: Enter, Esc, the end of the input, or a keyword.
template <class Parse>
int AskValue(Editor& editor, const std::string& prompt, const std::string& keywords, std::string& keyword,
    const char* retry, Parse parse)
{
    // Left only with a status. The parse callback returns 0 for input it cannot use and any other
    // value to end the loop, so RTNORM must not be 0.
    for (;;) {
        InputEvent event = editor.NextInput(prompt);
        switch (event.kind) {
        case InputEvent::Cancel:
        case InputEvent::End: return RTCAN;
        case InputEvent::Move: continue;
        case InputEvent::Pick:
        case InputEvent::Line:
            // Tested before parsing, so the callbacks never see an empty line, and the caller's
            // value stays as it was.
            if (event.kind == InputEvent::Line && event.text.empty())
                return RTNONE;
            // The value is tried before the keywords, so text that could be either is taken as the
            // value.
            if (int status = parse(event); status != 0)
                return status;
            if (event.kind == InputEvent::Line && !keywords.empty())
                if (auto found = Editor::MatchKeyword(event.text, keywords)) {
                    // Callers pass m_keyword here, so after RTKWORD the word is found there and
                    // not in the output value.
                    keyword = *found;
                    return RTKWORD;
                }
            editor.Print(std::string(retry) + "\n");
            if (editor.RejectIsFatal()) {
                editor.Fail(retry);
                return RTCAN;
            }
        }
    }
}

} // namespace

int Editor::GetPoint(const std::string& prompt, Point3& out, const Point3* base, const std::string& keywords)
{
    // The base serves twice: relative input counts from it, and the rubber line starts at it.
    return AskPoint(prompt, out, base, keywords, base ? Rubber::Line : Rubber::None);
}

int Editor::GetCorner(const std::string& prompt, Point3 base, Point3& out)
{
    return AskPoint(prompt, out, &base, "", Rubber::Rectangle);
}

void Editor::ShowRubber(Rubber kind, Point3 base)
{
    if (m_display)
        m_display->ShowRubber(kind, base);
}

int Editor::AskPoint(const std::string& prompt, Point3& out, const Point3* base, const std::string& keywords, Rubber rubber)
{
    if (base && rubber != Rubber::None)
        ShowRubber(rubber, *base);
    // A picked point is taken as it is; only typed text can be relative to the base.
    const int status = AskValue(*this, prompt, keywords, m_keyword, "Point or option keyword required.", [&](const InputEvent& e) {
        if (e.kind == InputEvent::Pick) {
            out = e.point;
            return RTNORM;
        }
        if (auto p = ParsePoint(e.text, base)) {
            out = *p;
            return RTNORM;
        }
        return 0;
    });
    // The same test as above, so the rubber is taken down just when this call put it up.
    if (base && rubber != Rubber::None)
        ShowRubber(Rubber::None);
    return status;
}

int Editor::GetInteger(const std::string& prompt, int& out, const std::string& keywords)
{
    return AskValue(*this, prompt, keywords, m_keyword, "Requires an integer value.", [&](const InputEvent& e) {
        // A pick has no number in it, so it gets the same retry message as unreadable text.
        auto value = e.kind == InputEvent::Line ? dxf::ParseInt(e.text) : std::nullopt;
        // The range is that of a 16-bit integer: 32767 is taken, 32768 is asked for again.
        if (value && *value >= -32768 && *value <= 32767) {
            out = static_cast<int>(*value);
            return RTNORM;
        }
        return 0;
    });
}

int Editor::GetReal(const std::string& prompt, double& out, const std::string& keywords)
{
    return AskValue(*this, prompt, keywords, m_keyword, "Requires a number.", [&](const InputEvent& e) {
        auto value = e.kind == InputEvent::Line ? dxf::ParseReal(e.text) : std::nullopt;
        if (value) {
            out = *value;
            return RTNORM;
        }
        return 0;
    });
}

int Editor::GetString(const std::string& prompt, std::string& out)
{
    for (;;) {
        InputEvent event = NextInput(prompt);
        if (event.kind == InputEvent::Cancel || event.kind == InputEvent::End)
            return RTCAN;
        // An empty line is an answer here and returns RTNORM with empty text, where the other
        // inputs return RTNONE. Picks and moves are ignored.
        if (event.kind == InputEvent::Line) {
            out = event.text;
            return RTNORM;
        }
    }
}

int Editor::GetKeyword(const std::string& prompt, const std::string& keywords, std::string& out)
{
    for (;;) {
        InputEvent event = NextInput(prompt);
        if (event.kind == InputEvent::Cancel || event.kind == InputEvent::End)
            return RTCAN;
        // Picks and moves are passed over without a message or a rejection.
        if (event.kind != InputEvent::Line)
            continue;
        if (event.text.empty())
            return RTNONE;
        if (auto keyword = MatchKeyword(event.text, keywords)) {
            out = *keyword;
            return RTNORM;
        }
        Print("Invalid option keyword.\n");
        if (RejectIsFatal()) {
            Fail("Invalid option keyword.");
            return RTCAN;
        }
    }
}

void Editor::AddCommand(const std::string& group, const std::string& name, int flags, CommandHandler handler)
{
    // Names are unique across groups: adding a name again removes the earlier command, even one of
    // another group.
    std::erase_if(m_commands, [&](const Registered& r) { return SameName(r.name, name); });
    m_commands.push_back({ group, name, flags, std::move(handler) });
}

void Editor::RemoveGroup(const std::string& group)
{
    std::erase_if(m_commands, [&](const Registered& r) { return SameName(r.group, group); });
}

bool Editor::HasCommand(const std::string& name) const
{
    return std::any_of(m_commands.begin(), m_commands.end(), [&](const Registered& r) {
        return SameName(r.name, name) || (name.size() > 1 && (name[0] == '-' || name[0] == '_') && SameName(r.name, name.substr(1)));
    });
}

std::vector<std::pair<std::string, std::string>> Editor::CommandList() const
{
    std::vector<std::pair<std::string, std::string>> list;
    for (const Registered& r : m_commands)
        list.emplace_back(r.group, r.name);
    return list;
}

int Editor::RunCommandLine(const std::string& typed)
{
    std::string name = typed;
    // Any run of these marks is dropped, so "_.LINE" looks up "LINE".
    while (!name.empty() && (name[0] == '_' || name[0] == '.'))
        name.erase(0, 1);
    const Registered* found = nullptr;
    for (const Registered& r : m_commands)
        if (SameName(r.name, name))
            found = &r;
    // Tried only after the full name failed, so a command registered with its dash goes before the
    // plain one.
    if (!found && name.size() > 1 && name[0] == '-')
        for (const Registered& r : m_commands)
            if (SameName(r.name, name.substr(1)))
                found = &r;
    if (!found) {
        const std::string message = "Unknown command \"" + Upper(typed) + "\".";
        Print(message + "\n");
        if (m_strict)
            Fail(message);
        return RTERROR;
    }
    const CommandHandler handler = found->handler; // the table may change while it runs
    const bool outermost = m_commandDepth == 0;
    // Everything needed from found is read before the handler runs, because a change of the table
    // can leave the pointer dangling. Commands run from within another fall into the outer undo
    // step and open none.
    const bool step = outermost && !(found->flags & kNoUndoStep);
    if (step)
        m_db->BeginUndoStep();
    if (outermost) {
        // A selection made beforehand reaches only commands that ask for it; nested runs leave it
        // alone.
        if (!(found->flags & kUsesPickFirst))
            m_pickFirst.Clear();
    }
    ++m_commandDepth;
    int status = RTERROR;
    // Exceptions stop here, so the depth and the undo step below are closed after a failed handler
    // too; status then remains RTERROR.
    try {
        status = handler(*this);
    } catch (const std::exception& error) {
        Print(std::string(error.what()) + "\n");
    } catch (...) {
        Print("The command ended with an error.\n");
    }
    --m_commandDepth;
    if (step)
        m_db->EndUndoStep();
    if (outermost)
        m_pickFirst.Clear();
    return status;
}

int Editor::Command(const std::vector<CommandArg>& answers)
{
    if (answers.empty())
        return RTNORM;
    std::vector<std::string> queued;
    // The first argument is the command's name, and the rest become its typed answers.
    for (std::size_t i = 1; i < answers.size(); ++i)
        queued.push_back(ArgText(answers[i]));
    // The caller's queue is set aside and put back, so a nested command cannot use up its answers,
    // and what it leaves unread is dropped.
    std::vector<std::string> outer = std::move(m_answers);
    m_answers = std::move(queued);
    const std::string name = ArgText(answers[0]);
    if (m_cmdecho)
        Print("Command: " + name + "\n");
    const int status = RunCommandLine(name);
    m_answers = std::move(outer);
    // Only RTERROR is passed on; a cancelled command also gives RTNORM.
    return status == RTERROR ? RTERROR : RTNORM;
}

void Editor::Fail(const std::string& message)
{
    // The first message is kept, as later failures may merely follow from it.
    if (m_failure.empty())
        m_failure = message;
}

void Editor::SetView(const Extents& window, bool remember)
{
    // An empty view, as before the first one is set, is not worth returning to and is not stored.
    if (remember && !m_view.IsEmpty())
        m_views.push_back(m_view);
    m_view = window;
    if (m_display)
        m_display->SetView(window);
}

bool Editor::PreviousView()
{
    if (m_views.empty())
        return false;
    // The view being left is not stored, so repeated calls go further back until the list is empty
    // and false is returned.
    m_view = m_views.back();
    m_views.pop_back();
    if (m_display)
        m_display->SetView(m_view);
    return true;
}

} // namespace cad
