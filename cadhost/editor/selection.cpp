// Selection sets, filter lists, entity picks and object snap.
#include "cadhost/editor/spatial_index.h"

#include "cadhost/dxf/dxf_text.h"

#include <algorithm>
#include <sstream>
#include <cctype>
#include <cmath>

namespace cad {

// Gathers handles of entities into selection sets and finds entities or snap points near a
// position. Select turns a mode and points into a set; an empty mode goes to AskSelection, which
// loops over user input and calls Select again for windows and typed modes. Area selection and
// PickAt take candidates by box from Index() and then test the geometry from EntityGeometry, while
// Osnap reads points straight from the entities. A Select that finds something replaces
// m_previous, which AskSelection therefore restores after its inner calls.
std::string SelectionText(const SelectionSet& set)
{
    std::string text;
    for (Handle h : set.Items())
        text += (text.empty() ? "#" : " #") + dxf::HandleText(h);
    return text;
}

// m_members answers whether a handle is present and m_items keeps the order of adding; both must
// change together. Null handles and duplicates are ignored.
void SelectionSet::Add(Handle h)
{
    if (h && m_members.insert(h).second)
        m_items.push_back(h);
}

// The lookup in m_members comes first, so the list is searched only for a handle that is really
// there.
bool SelectionSet::Remove(Handle h)
{
    if (!m_members.erase(h))
        return false;
    std::erase(m_items, h);
    return true;
}

bool SelectionSet::Contains(Handle h) const { return m_members.count(h) != 0; }

namespace {

// Matches the whole name without regard to case, one character per call: ? takes any character, #
// a digit, @ a letter. "A#*" matches "a12": the letter, the digit 1, then the star takes the 2.
bool MatchOne(std::string_view name, std::string_view pattern)
{
    if (pattern.empty())
        return name.empty();
    const char p = pattern[0];
    // The star either stands for nothing, and the rest of the pattern goes on, or swallows one
    // character and stays in place.
    if (p == '*')
        return MatchOne(name, pattern.substr(1)) || (!name.empty() && MatchOne(name.substr(1), pattern));
    if (name.empty())
        return false;
    const auto c = static_cast<unsigned char>(name[0]);
    bool ok = false;
    if (p == '?')
        ok = true;
    else if (p == '#')
        ok = std::isdigit(c);
    else if (p == '@')
        ok = std::isalpha(c);
    else
        ok = std::tolower(c) == std::tolower(static_cast<unsigned char>(p));
    return ok && MatchOne(name.substr(1), pattern.substr(1));
}

} // namespace

// The pattern is a list of alternatives split at commas, and one match is enough. A leading ~
// inverts its own alternative only: "~A*,AB" accepts B through the first and AB through the
// second, but refuses AC.
bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    std::size_t start = 0;
    // The limit is inclusive so that an empty pattern, or the empty text after a final comma, is
    // still tried; it matches an empty name.
    while (start <= pattern.size()) {
        std::size_t comma = pattern.find(',', start);
        std::string_view one = pattern.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const bool negate = !one.empty() && one[0] == '~';
        if (negate)
            one.remove_prefix(1);
        if (MatchOne(name, one) != negate)
            return true;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return false;
}

// The items are joined by "and". Items with other codes, or whose value has another type than the
// code expects, do not restrict anything, so an empty filter accepts every entity.
bool MatchesFilter(const Database& db, const Entity& entity, const FilterList& filter)
{
    (void)db;
    for (const DataItem& item : filter) {
        const std::string* text = std::get_if<std::string>(&item.value);
        switch (item.code) {
        case 0:
            if (text && !MatchesPattern(TypeName(entity.Type()), *text))
                return false;
            break;
        case 8:
            if (text && !MatchesPattern(entity.layer, *text))
                return false;
            break;
        case 6:
            if (text && !MatchesPattern(entity.linetype, *text))
                return false;
            break;
        case 62:
            if (auto* colour = std::get_if<std::int32_t>(&item.value); colour && *colour != entity.colour)
                return false;
            break;
        default: break;
        }
    }
    return true;
}

namespace {

// An entity whose layer has no record counts as visible.
bool Visible(const Database& db, const Entity& entity)
{
    const LayerRecord* layer = db.FindLayer(entity.layer);
    return !layer || (!layer->frozen && !layer->off);
}

Extents BoxOf(const std::vector<Point3>& points)
{
    Extents box;
    for (const Point3& p : points)
        box.Add(p);
    return box;
}

// The corners go round the rectangle in order, so a and b may be any two opposite ones.
std::vector<Point3> Corners(Point3 a, Point3 b)
{
    return { a, { b.x, a.y, 0 }, b, { a.x, b.y, 0 } };
}

} // namespace

// Returns RTNORM only with a filled set, RTERROR when nothing matched and RTREJ for an unknown
// mode or too few points. The set is emptied before anything else is read, so it must not be
// m_previous itself.
int Editor::Select(const std::string& requested, const std::vector<Point3>& points, const FilterList& filter, SelectionSet& out)
{
    out.Clear();
    std::string mode = requested;
    for (char& c : mode)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Stored handles may no longer lead to an entity, so each is looked up again before the filter
    // is applied.
    auto pass = [&](Handle h) {
        auto* entity = m_db->GetAs<Entity>(h);
        return entity && MatchesFilter(*m_db, *entity, filter);
    };
    if (mode.empty()) {
        const int status = AskSelection(filter, out);
        if (status != RTNORM)
            return status;
    } else if (mode == "X" || mode == "A" || mode == "ALL") {
        // No visibility test is made here, so entities on frozen or switched-off layers are taken
        // too, unlike in the window and polygon modes.
        for (Handle h : m_db->Entities())
            if (pass(h))
                out.Add(h);
    } else if (mode == "L") {
        if (Handle h = m_db->LastEntity(); pass(h))
            out.Add(h);
    } else if (mode == "P") {
        for (Handle h : m_previous.Items())
            if (pass(h))
                out.Add(h);
    } else if (mode == "I") {
        for (Handle h : m_pickFirst.Items())
            if (pass(h))
                out.Add(h);
    } else if (mode == "W" || mode == "C" || mode == "WP" || mode == "CP") {
        std::vector<Point3> polygon = points;
        // The one-letter modes W and C take two opposite corners; WP and CP use the points as the
        // polygon.
        if (mode.size() == 1) {
            if (points.size() < 2)
                return RTREJ;
            polygon = Corners(points[0], points[1]);
        }
        GeomPtr area = MakePolygon(polygon);
        if (!area)
            return RTREJ;
        // The prepared geometry refers to area, which must outlive it; declared later, it is
        // destroyed first.
        PreparedPtr prepared(GEOSPrepare_r(Geos(), area.get()));
        const bool window = mode[0] == 'W';
        // The index compares bounding boxes only, so a slanting line may be returned although it
        // misses the area. The GEOS test below decides.
        for (Handle h : Index().Query(BoxOf(polygon))) {
            auto* entity = m_db->GetAs<Entity>(h);
            if (!entity || !MatchesFilter(*m_db, *entity, filter) || !Visible(*m_db, *entity))
                continue;
            GeomPtr shape = EntityGeometry(*m_db, *entity);
            if (!shape)
                continue;
            // Window modes need the whole entity inside, crossing modes any common point. GEOS
            // answers 1 for true, 0 for false and 2 for an error, hence the comparison with 1.
            const char hit = window ? GEOSPreparedContains_r(Geos(), prepared.get(), shape.get())
                                    : GEOSPreparedIntersects_r(Geos(), prepared.get(), shape.get());
            if (hit == 1)
                out.Add(h);
        }
    } else {
        return RTREJ;
    }
    // An empty result returns before m_previous is set, so the last successful selection stays
    // available to mode P.
    if (out.Length() == 0)
        return RTERROR;
    m_previous = out;
    return RTNORM;
}

// Each round gathers its finds in a set of its own, adds them to out and highlights them; an empty
// line ends the loop. Cancel or end of input at the main prompt empties the set and returns RTCAN.
int Editor::AskSelection(const FilterList& filter, SelectionSet& out)
{
    const std::string prompt = "Select objects: ";
    for (;;) {
        InputEvent event = NextInput(prompt);
        if (event.kind == InputEvent::Cancel || event.kind == InputEvent::End) {
            Highlight(out, false);
            out.Clear();
            return RTCAN;
        }
        if (event.kind == InputEvent::Move)
            continue;
        // Stays empty when a typed line is not a point; the line is then read as handles or as a
        // keyword.
        std::optional<Point3> pick;
        if (event.kind == InputEvent::Pick)
            pick = event.point;
        else if (event.text.empty())
            break;
        else
            pick = ParsePoint(event.text);
        SelectionSet found;
        // The text has at least one character here, since an empty line has already left the loop.
        if (!pick && event.text[0] == '#') {
            // Entities by handle, as plug-ins hand them over.
            std::stringstream in(event.text);
            std::string token;
            // Reads the form SelectionText writes, handles with a leading # separated by spaces.
            // Words without the # and handles that lead to no matching entity are passed over.
            while (in >> token)
                if (auto h = token.size() > 1 && token[0] == '#' ? dxf::ParseHandle(token.substr(1)) : std::nullopt)
                    if (auto* e = m_db->GetAs<Entity>(*h); e && MatchesFilter(*m_db, *e, filter))
                        found.Add(*h);
        } else if (pick) {
            const Handle h = PickAt(*pick);
            // An entity that is hit but refused by the filter adds nothing and opens no window;
            // only a pick on empty space does.
            if (h && MatchesFilter(*m_db, *m_db->GetAs<Entity>(h), filter)) {
                found.Add(h);
            } else if (!h) {
                // A pick beside every entity opens a window: drawn rightwards it takes what lies
                // inside, leftwards what it crosses.
                Point3 corner;
                const int status = AskPoint("Specify opposite corner: ", corner, &*pick, "", Rubber::Selection);
                if (status == RTCAN) {
                    Highlight(out, false);
                    out.Clear();
                    return RTCAN;
                }
                if (status == RTNORM) {
                    // Select would store this partial result as the previous selection. Putting
                    // the old one back keeps "Previous" meaning the last complete selection while
                    // this one is still being made.
                    const SelectionSet previous = m_previous;
                    // With the pick at x 10, a corner at x 14 gives a window and one at x 4 a
                    // crossing; equal x counts as a window.
                    Select(corner.x >= pick->x ? "W" : "C", { *pick, corner }, filter, found);
                    m_previous = previous;
                }
            }
        } else {
            std::string keyword = MatchKeyword(event.text, "Window Crossing WPolygon CPolygon ALL Last Previous").value_or("");
            std::string mode = keyword == "Window" ? "W" : keyword == "Crossing" ? "C" : keyword == "WPolygon" ? "WP"
                : keyword == "CPolygon" ? "CP" : keyword == "ALL" ? "X" : keyword == "Last" ? "L" : keyword == "Previous" ? "P" : "";
            // An empty mode must not reach Select, which would start another AskSelection.
            if (mode.empty()) {
                Print("*Invalid selection*\n");
                // In strict mode a wrong keyword ends the command; otherwise the prompt is shown
                // again.
                if (m_strict) {
                    Fail("Invalid selection: " + event.text);
                    return RTCAN;
                }
                continue;
            }
            std::vector<Point3> points;
            if (mode == "W" || mode == "C") {
                Point3 a, b;
                const Rubber rubber = mode == "W" ? Rubber::Window : Rubber::Crossing;
                if (GetPoint("First corner: ", a) != RTNORM || AskPoint("Specify opposite corner: ", b, &a, "", rubber) != RTNORM)
                    return RTCAN;
                points = { a, b };
            } else if (mode == "WP" || mode == "CP") {
                Point3 p;
                int status;
                // Each edge follows the cursor from the point before.
                while ((status = GetPoint(points.empty() ? "First polygon point: " : "Specify endpoint of line: ", p,
                            points.empty() ? nullptr : &points.back()))
                    == RTNORM)
                    points.push_back(p);
                // Any status other than RTNORM ends the polygon, but only a cancel gives up the
                // selection. With fewer than three points Select refuses the polygon and the round
                // reports 0 found.
                if (status == RTCAN)
                    return RTCAN;
            }
            const SelectionSet previous = m_previous;
            // The status is not needed: a refused or empty selection leaves found empty.
            Select(mode, points, filter, found);
            m_previous = previous;
        }
        // Add drops what was chosen in an earlier round, while the count printed below covers this
        // round alone, repeats included.
        for (Handle h : found.Items())
            out.Add(h);
        Highlight(found, true);
        Print(std::to_string(found.Length()) + " found\n");
    }
    // The highlight only serves the dialogue, so it is taken off whether or not anything was
    // chosen.
    Highlight(out, false);
    return out.Length() ? RTNORM : RTERROR;
}

void Editor::Highlight(const SelectionSet& set, bool on)
{
    if (m_display)
        m_display->Highlight(set.Items(), on);
}

// RTERROR means that a point was given but no entity lies there; picked then still holds the
// point. Other statuses of GetPoint are passed on with entity at 0.
int Editor::EntSel(const std::string& prompt, Handle& entity, Point3& picked, bool preferPoints)
{
    entity = 0;
    const int status = GetPoint(prompt, picked);
    if (status != RTNORM)
        return status;
    entity = PickAt(picked, preferPoints);
    return entity ? RTNORM : RTERROR;
}

// Returns the nearest visible entity within the aperture, or 0. With preferPoints, point entities
// compete among themselves and the winner beats any other entity, even a nearer one.
Handle Editor::PickAt(Point3 at, bool preferPoints)
{
    Handle entity = 0, node = 0;
    // The square reaches further than the aperture at its corners: with an aperture of 2 a corner
    // is about 2.83 away. The distance test in the loop cuts it down to a circle.
    const Extents box { at - Point3 { m_aperture, m_aperture, 0 }, at + Point3 { m_aperture, m_aperture, 0 } };
    GeomPtr point(GEOSGeom_createPointFromXY_r(Geos(), at.x, at.y));
    double best = m_aperture, bestNode = m_aperture;
    for (Handle h : Index().Query(box)) {
        auto* e = m_db->GetAs<Entity>(h);
        if (!e || !Visible(*m_db, *e))
            continue;
        if (auto* mark = dynamic_cast<const PointEntity*>(e); mark && preferPoints) {
            const double distance = std::hypot(mark->position.x - at.x, mark->position.y - at.y);
            if (distance <= bestNode) {
                bestNode = distance;
                node = h;
            }
            continue;
        }
        GeomPtr shape = EntityGeometry(*m_db, *e);
        double distance = 0.0;
        // GEOSDistance_r returns 1 on success; after a failure the distance means nothing and the
        // entity is skipped.
        if (shape && GEOSDistance_r(Geos(), point.get(), shape.get(), &distance) == 1 && distance <= best) {
            best = distance;
            entity = h; // the later of two as near: the one drawn on top
        }
    }
    return node ? node : entity;
}

// Collects the points the modes ask for from entities near the position and takes the closest
// within the aperture. When none is near enough, out is left unchanged.
bool Editor::Osnap(Point3 point, const std::string& modes, Point3& out) const
{
    std::vector<Point3> candidates;
    // The modes can be a comma list or a pattern, so "end,mid" and "*" both work. The plain search
    // also accepts longer words such as "endp", but only in lower case.
    auto wants = [&](const char* mode) { return MatchesPattern(mode, modes) || modes.find(mode) != std::string::npos; };
    const Extents box { point - Point3 { m_aperture, m_aperture, 0 }, point + Point3 { m_aperture, m_aperture, 0 } };
    // Index() may rebuild or update the index, so it is not const, though the drawing itself is
    // not changed here.
    auto& index = const_cast<Editor*>(this)->Index();
    for (Handle h : index.Query(box)) {
        auto* e = m_db->GetAs<Entity>(h);
        if (!e)
            continue;
        if (auto* line = dynamic_cast<const Line*>(e)) {
            if (wants("end"))
                candidates.insert(candidates.end(), { line->start, line->end });
            if (wants("mid"))
                candidates.push_back((line->start + line->end) * 0.5);
        } else if (auto* arc = dynamic_cast<const Arc*>(e)) {
            if (wants("end"))
                candidates.insert(candidates.end(), { arc->StartPoint(), arc->EndPoint() });
            if (wants("cen"))
                candidates.push_back(arc->centre);
        } else if (auto* circle = dynamic_cast<const Circle*>(e)) {
            if (wants("cen"))
                candidates.push_back(circle->centre);
        } else if (auto* node = dynamic_cast<const PointEntity*>(e)) {
            if (wants("nod"))
                candidates.push_back(node->position);
        } else if (auto* poly = dynamic_cast<const LwPolyline*>(e)) {
            if (wants("end"))
                for (const PolyVertex& v : poly->vertices)
                    candidates.push_back({ v.x, v.y, poly->elevation });
        } else if (auto* insert = dynamic_cast<const Insert*>(e)) {
            if (wants("ins"))
                candidates.push_back(insert->position);
        }
    }
    double best = m_aperture;
    bool found = false;
    for (const Point3& c : candidates) {
        const double d = std::hypot(c.x - point.x, c.y - point.y);
        // Distance is measured in x and y only, and of two equally near candidates the later one
        // wins.
        if (d <= best) {
            best = d;
            out = c;
            found = true;
        }
    }
    return found;
}

} // namespace cad
