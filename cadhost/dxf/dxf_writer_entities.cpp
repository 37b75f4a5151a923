// The entities and the objects section of a saved drawing.
#include "cadhost/dxf/dxf_writer.h"

#include "platform/codepage.h"

#include <algorithm>
#include <set>

namespace cad::dxf {

namespace {

// Turns entities, dictionaries and xrecords of the database into DXF pairs of group code and
// value. WriteEntity emits what entities have in common through EntityStart, then the groups of
// the concrete type; from the plan it takes the database and the block names of dimensions, so
// those blocks must be planned beforehand. WriteObjects first settles which objects belong in the
// OBJECTS section, by owner chain and by dictionary listing, and then writes them through
// WriteObject. Pairs go to Out in the order of the calls, so the order of statements is the order
// in the file.
void EntityStart(const Out& out, const Database& db, const Entity& e)
{
    out.Raw(0, TypeName(e.Type()));
    out.Hex(5, e.handle);
    // A handle that no longer resolves is left out, so the file never points to a dictionary that
    // is gone.
    if (e.extDictionary && db.Get(e.extDictionary)) {
        out.Raw(102, "{ACAD_XDICTIONARY");
        out.Hex(360, e.extDictionary);
        out.Raw(102, "}");
    }
    out.Hex(330, e.owner);
    out.Raw(100, "AcDbEntity");
    out.Str(8, e.layer);
    // DXF readers take a missing group 6 or 62 as ByLayer, so only other values need writing.
    if (!SameName(e.linetype, "ByLayer"))
        out.Str(6, e.linetype);
    if (e.colour != kColourByLayer)
        out.Int(62, e.colour);
}

// MTEXT contents: chunks of at most 250 bytes (group 3), the last one in group 1.
void WriteChunks(const Out& out, const std::string& utf8)
{
    // The limit counts encoded bytes, not UTF-8 ones, so the text is encoded before it is cut.
    std::string bytes = EncodeText(utf8);
    std::string_view rest = bytes;
    // Exactly 250 bytes still fit in the closing group 1; 600 plain ASCII bytes go out as 250, 250
    // and 100.
    while (rest.size() > 250) {
        std::size_t cut = Cp936CharBoundary(rest, 250);
        // Never inside a "\U+XXXX" escape.
        const std::size_t escape = rest.substr(0, cut).rfind("\\U+");
        // An escape is 7 bytes long. One starting at 246 would end at 253, so the cut moves back
        // to 246; one starting at 243 ends at 250 and stays whole. An escape at 0 is not used as a
        // cut, since that would leave an empty chunk.
        if (escape != std::string_view::npos && escape + 7 > cut && escape > 0)
            cut = escape;
        // A cut of 0 would remove nothing and the loop would never end.
        if (cut == 0)
            cut = 250;
        out.Raw(3, std::string(rest.substr(0, cut)).c_str());
        rest.remove_prefix(cut);
    }
    // Written even when nothing is left, so empty contents still give a group 1.
    out.Raw(1, std::string(rest).c_str());
}

} // namespace

void WriteEntity(const Out& out, WritePlan& plan, const Entity& e)
{
    EntityStart(out, plan.db, e);
    switch (e.Type()) {
    case ObjectType::Line: {
        auto& line = static_cast<const Line&>(e);
        out.Raw(100, "AcDbLine");
        out.Point(10, line.start);
        out.Point(11, line.end);
        break;
    }
    case ObjectType::Circle: {
        auto& circle = static_cast<const Circle&>(e);
        out.Raw(100, "AcDbCircle");
        out.Point(10, circle.centre);
        out.Real(40, circle.radius);
        break;
    }
    case ObjectType::Arc: {
        auto& arc = static_cast<const Arc&>(e);
        // DXF treats an arc as a kind of circle: centre and radius stand under the circle's
        // marker, and only the angles under the arc's own.
        out.Raw(100, "AcDbCircle");
        out.Point(10, arc.centre);
        out.Real(40, arc.radius);
        out.Raw(100, "AcDbArc");
        out.Real(50, arc.startAngle);
        out.Real(51, arc.endAngle);
        break;
    }
    case ObjectType::Point: {
        out.Raw(100, "AcDbPoint");
        out.Point(10, static_cast<const PointEntity&>(e).position);
        break;
    }
    case ObjectType::Text: {
        auto& text = static_cast<const Text&>(e);
        out.Raw(100, "AcDbText");
        out.Point(10, text.position);
        out.Real(40, text.height);
        out.Str(1, text.text);
        out.Real(50, text.rotation);
        out.Real(41, text.widthFactor);
        out.Str(7, text.style);
        out.Int(72, text.horizontalMode);
        out.Point(11, text.alignPoint);
        // The marker is repeated because DXF keeps the vertical alignment, group 73, in a second
        // text section.
        out.Raw(100, "AcDbText");
        out.Int(73, text.verticalMode);
        break;
    }
    case ObjectType::MText: {
        auto& mtext = static_cast<const MText&>(e);
        out.Raw(100, "AcDbMText");
        out.Point(10, mtext.location);
        out.Real(40, mtext.height);
        out.Real(41, mtext.width);
        out.Int(71, mtext.attachment);
        out.Int(72, mtext.flowDirection);
        WriteChunks(out, mtext.contents);
        out.Str(7, mtext.style);
        out.Real(50, mtext.rotation);
        break;
    }
    case ObjectType::LwPolyline: {
        auto& poly = static_cast<const LwPolyline&>(e);
        out.Raw(100, "AcDbPolyline");
        out.Int(90, static_cast<long long>(poly.vertices.size()));
        out.Int(70, poly.closed ? 1 : 0);
        out.Real(38, poly.elevation);
        // Each group 10 begins a new vertex, so a bulge must follow the x and y it belongs to. A
        // bulge of 0 is a straight segment and the default, hence not written.
        for (const PolyVertex& v : poly.vertices) {
            out.Real(10, v.x);
            out.Real(20, v.y);
            if (v.bulge != 0.0)
                out.Real(42, v.bulge);
        }
        break;
    }
    case ObjectType::Dimension: {
        auto& dim = static_cast<const Dimension&>(e);
        out.Raw(100, "AcDbDimension");
        // Looked up by the dimension's own handle; without a planned block the name is left out.
        auto block = plan.dimensionBlocks.find(dim.handle);
        if (block != plan.dimensionBlocks.end())
            out.Str(2, block->second.name);
        out.Point(10, dim.kind == DimensionKind::Angular3Point ? dim.dimLinePoint : dim.dimLinePoint);
        out.Point(11, dim.textPosition);
        // The kind fills the low bits, and 32 tells readers that the block belongs to this
        // dimension alone. A kind of value 1 gives 33.
        out.Int(70, static_cast<int>(dim.kind) | 32);
        out.Str(1, dim.text);
        out.Str(3, dim.style);
        if (dim.kind == DimensionKind::Angular3Point) {
            out.Raw(100, "AcDb3PointAngularDimension");
            out.Point(13, dim.xLine1);
            out.Point(14, dim.xLine2);
            out.Point(15, dim.vertex);
        } else {
            // Every kind but the three-point angle takes this branch. A rotated dimension extends
            // the aligned one, so its angle and its marker come after the aligned groups.
            out.Raw(100, "AcDbAlignedDimension");
            out.Point(13, dim.xLine1);
            out.Point(14, dim.xLine2);
            if (dim.kind == DimensionKind::Rotated) {
                out.Real(50, dim.rotation);
                out.Raw(100, "AcDbRotatedDimension");
            }
        }
        break;
    }
    case ObjectType::Insert: {
        auto& insert = static_cast<const Insert&>(e);
        out.Raw(100, "AcDbBlockReference");
        out.Str(2, insert.block);
        out.Point(10, insert.position);
        out.Real(41, insert.scale.x);
        out.Real(42, insert.scale.y);
        out.Real(43, insert.scale.z);
        out.Real(50, insert.rotation);
        break;
    }
    default: break;
    }
}

namespace {

// Opens a dictionary or xrecord. The owner is named twice, as a reactor and as the plain owner
// group; a zero owner skips the first but still gives the second.
void ObjectStart(const Out& out, const Database& db, const Object& object, const char* type)
{
    out.Raw(0, type);
    out.Hex(5, object.handle);
    if (object.owner) {
        out.Raw(102, "{ACAD_REACTORS");
        out.Hex(330, object.owner);
        out.Raw(102, "}");
    }
    if (object.extDictionary && db.Get(object.extDictionary)) {
        out.Raw(102, "{ACAD_XDICTIONARY");
        out.Hex(360, object.extDictionary);
        out.Raw(102, "}");
    }
    out.Hex(330, object.owner);
}

// An object is written when its chain of owners leads to a live entity, record or the root.
bool Reachable(const Database& db, const Object& object)
{
    const Object* at = &object;
    // The bound ends the walk when owners form a ring; such an object counts as not reachable.
    for (int depth = 0; depth < 16; ++depth) {
        if (at->handle == db.NamedObjects())
            return true;
        const Object* owner = db.Get(at->owner);
        if (!owner)
            return false;
        // An owner that is neither dictionary nor xrecord settles the matter, and its own owners
        // are not looked at.
        if (owner->Type() != ObjectType::Dictionary && owner->Type() != ObjectType::Xrecord)
            return true;
        at = owner;
    }
    return false;
}

void WriteObject(const Out& out, const Database& db, const Object& object)
{
    if (auto* dictionary = dynamic_cast<const Dictionary*>(&object)) {
        ObjectStart(out, db, object, "DICTIONARY");
        out.Raw(100, "AcDbDictionary");
        // Group 281 is the flag for duplicate records on merging; 1 keeps the existing one. Group
        // 280 of an xrecord means the same.
        out.Int(281, 1);
        for (const auto& [key, handle] : dictionary->entries) {
            // Key and handle are skipped together, so groups 3 and 350 stay paired.
            if (!db.Get(handle))
                continue;
            out.Str(3, key);
            out.Hex(350, handle);
        }
    } else if (auto* xrecord = dynamic_cast<const Xrecord*>(&object)) {
        ObjectStart(out, db, object, "XRECORD");
        out.Raw(100, "AcDbXrecord");
        out.Int(280, 1);
        for (const DataItem& item : xrecord->data) {
            // The last branch takes the value to be a string; std::get throws on anything else, so
            // a further kind of value needs its own branch.
            if (auto* i = std::get_if<std::int32_t>(&item.value))
                out.Int(item.code, *i);
            else if (auto* d = std::get_if<double>(&item.value))
                out.Real(item.code, *d);
            else
                out.Str(item.code, std::get<std::string>(item.value));
        }
    }
}

} // namespace

void WriteObjects(const Out& out, const WritePlan& plan)
{
    const Database& db = plan.db;
    out.Raw(0, "SECTION");
    out.Raw(2, "OBJECTS");
    // DXF expects the root dictionary first in this section. It is kept out of the handles
    // gathered below, or it would be written twice.
    if (auto* root = db.Get(db.NamedObjects()))
        WriteObject(out, db, *root);
    std::vector<Handle> handles;
    db.ForEachObject([&](const Object& object) {
        if ((object.Type() == ObjectType::Dictionary || object.Type() == ObjectType::Xrecord)
            && object.handle != db.NamedObjects())
            handles.push_back(object.handle);
    });
    // Makes the order in the file depend on the handles, not on how the database walks its
    // objects.
    std::sort(handles.begin(), handles.end());
    // The objects written: those whose owners lead to a live entity, record or the root, and the
    // objects a written dictionary lists, whatever owner they name (a damaged owner group leaves
    // none): a dictionary is written back with every entry it was read with.
    std::set<Handle> written;
    // Objects whose entries are still to be followed. The root is put here but not in the written
    // set, as it is already out.
    std::vector<Handle> listing;
    if (db.Get(db.NamedObjects()))
        listing.push_back(db.NamedObjects());
    for (Handle h : handles)
        if (Reachable(db, *db.Get(h)) && written.insert(h).second)
            listing.push_back(h);
    // Example: an xrecord with a missing owner fails Reachable, but when a written dictionary that
    // lists it is taken from the stack, it joins the set.
    while (!listing.empty()) {
        const auto* dictionary = dynamic_cast<const Dictionary*>(db.Get(listing.back()));
        listing.pop_back();
        if (!dictionary)
            continue;
        for (const auto& entry : dictionary->entries) {
            const Object* listed = db.Get(entry.second);
            // The insert succeeds once per handle, so two dictionaries that list each other do not
            // keep the loop running.
            if (listed && (listed->Type() == ObjectType::Dictionary || listed->Type() == ObjectType::Xrecord)
                && listed->handle != db.NamedObjects() && written.insert(listed->handle).second)
                listing.push_back(listed->handle);
        }
    }
    for (Handle h : handles)
        if (written.count(h))
            WriteObject(out, db, *db.Get(h));
    out.Raw(0, "ENDSEC");
}

} // namespace cad::dxf
