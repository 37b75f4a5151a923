// Entities and objects from the records of a drawing file.
#include "cadhost/dxf/dxf_reader_records.h"
#include "cadhost/dxf/dxf_text.h"

namespace cad::dxf {

namespace {

// Called by EntityFromRecord once the concrete entity exists, so the readers for single types
// leave these properties alone. The owner is not set here, unlike in ObjectFromRecord.
void ReadCommon(const Record& r, Entity& e)
{
    e.handle = r.HandleOf(5);
    e.extDictionary = r.ExtDictionary();
    e.layer = r.Text(8, "0");
    // Catches a group 8 that is present but empty, so an entity does not end up with a nameless
    // layer.
    if (e.layer.empty())
        e.layer = "0";
    e.linetype = r.Text(6, "ByLayer");
    e.colour = static_cast<int>(r.Int(62, kColourByLayer));
    // Colours 0 to 256 are kept as they are; a value such as -3 or 300 falls back to by-layer.
    if (e.colour < 0 || e.colour > 256)
        e.colour = kColourByLayer;
}

// The second group of a code (TEXT holds two 100 AcDbText and its 73 in the second).
std::unique_ptr<Entity> ReadText(const Record& r)
{
    auto text = std::make_unique<Text>();
    text->position = r.Point(10);
    text->height = r.Real(40, 2.5);
    text->text = r.Text(1);
    text->rotation = r.Real(50);
    text->widthFactor = r.Real(41, 1.0);
    text->style = r.Text(7, "Standard");
    text->horizontalMode = static_cast<int>(r.Int(72, 0));
    // Without a group 11 the alignment point equals the insertion point, so later code finds a
    // usable point either way.
    text->alignPoint = r.Find(11) ? r.Point(11) : text->position;
    text->verticalMode = static_cast<int>(r.Int(73, 0));
    return text;
}

std::unique_ptr<Entity> ReadMText(const Record& r)
{
    auto mtext = std::make_unique<MText>();
    mtext->location = r.Point(10);
    mtext->height = r.Real(40, 2.5);
    mtext->width = r.Real(41);
    mtext->attachment = static_cast<int>(r.Int(71, 1));
    mtext->flowDirection = static_cast<int>(r.Int(72, 1));
    std::string bytes;
    // Long contents are split over several groups, which are joined in file order. Decoding waits
    // until the whole is joined, because a split may fall inside a two-byte character or a \U+XXXX
    // escape, and neither half could be decoded alone.
    for (const Pair& pair : r.pairs)
        if (pair.code == 3 || pair.code == 1)
            bytes += pair.value;
    mtext->contents = r.Decode({ 1, bytes, 0 });
    mtext->style = r.Text(7, "Standard");
    mtext->rotation = r.Real(50);
    return mtext;
}

// Walks the pairs itself because the vertex codes repeat: each group 10 opens a vertex, and the 20
// and 42 that follow fill in the latest one. A 20 or 42 before the first 10 has no vertex to go to
// and is ignored; a vertex without them keeps y and bulge at 0.
std::unique_ptr<Entity> ReadPolyline(const Record& r)
{
    auto poly = std::make_unique<LwPolyline>();
    poly->closed = (r.Int(70, 0) & 1) != 0;
    poly->elevation = r.Real(38);
    for (const Pair& pair : r.pairs) {
        if (pair.code == 10)
            poly->vertices.push_back({ r.RealOf(pair), 0.0, 0.0 });
        else if (pair.code == 20 && !poly->vertices.empty())
            poly->vertices.back().y = r.RealOf(pair);
        else if (pair.code == 42 && !poly->vertices.empty())
            poly->vertices.back().bulge = r.RealOf(pair);
    }
    return poly;
}

std::unique_ptr<Entity> ReadDimension(const Record& r)
{
    auto dim = std::make_unique<Dimension>();
    // The low three bits hold the kind and the higher ones are flags: 33 & 7 gives 1, an aligned
    // dimension. Kinds other than 0, 1 and 5 return null, and EntityFromRecord passes that on as a
    // skipped entity.
    switch (r.Int(70, 0) & 7) {
    case 0: dim->kind = DimensionKind::Rotated; break;
    case 1: dim->kind = DimensionKind::Aligned; break;
    case 5: dim->kind = DimensionKind::Angular3Point; break;
    default: return nullptr;
    }
    dim->dimLinePoint = r.Point(10);
    dim->textPosition = r.Point(11);
    dim->text = r.Text(1);
    dim->style = r.Text(3, "Standard");
    dim->xLine1 = r.Point(13);
    dim->xLine2 = r.Point(14);
    dim->vertex = r.Point(15);
    dim->rotation = dim->kind == DimensionKind::Rotated ? r.Real(50) : 0.0;
    return dim;
}

} // namespace

std::unique_ptr<Entity> EntityFromRecord(const Record& r)
{
    std::unique_ptr<Entity> e;
    const std::string& t = r.type;
    if (t == "LINE") {
        auto line = std::make_unique<Line>();
        line->start = r.Point(10);
        line->end = r.Point(11);
        e = std::move(line);
    } else if (t == "CIRCLE") {
        auto circle = std::make_unique<Circle>();
        circle->centre = r.Point(10);
        circle->radius = r.Real(40);
        e = std::move(circle);
    } else if (t == "ARC") {
        auto arc = std::make_unique<Arc>();
        arc->centre = r.Point(10);
        arc->radius = r.Real(40);
        arc->startAngle = r.Real(50);
        arc->endAngle = r.Real(51);
        e = std::move(arc);
    } else if (t == "POINT") {
        auto point = std::make_unique<PointEntity>();
        point->position = r.Point(10);
        e = std::move(point);
    } else if (t == "TEXT") {
        e = ReadText(r);
    } else if (t == "MTEXT") {
        e = ReadMText(r);
    } else if (t == "LWPOLYLINE") {
        e = ReadPolyline(r);
    } else if (t == "DIMENSION") {
        e = ReadDimension(r);
    } else if (t == "INSERT") {
        auto insert = std::make_unique<Insert>();
        insert->block = r.Text(2);
        insert->position = r.Point(10);
        insert->scale = { r.Real(41, 1.0), r.Real(42, 1.0), r.Real(43, 1.0) };
        insert->rotation = r.Real(50);
        e = std::move(insert);
    }
    // Still null for an unknown type or a dimension kind that ReadDimension declines.
    if (e)
        ReadCommon(r, *e);
    return e;
}

std::unique_ptr<Object> ObjectFromRecord(const Record& r)
{
    std::unique_ptr<Object> object;
    if (r.type == "DICTIONARY") {
        auto dictionary = std::make_unique<Dictionary>();
        std::string key;
        bool haveKey = false;
        // An entry is a name (3) followed by its handle (350 or 360). The name is used up by the
        // first handle after it, even one that does not parse, so a further handle cannot land
        // under an old name. If a name occurs twice, the later handle replaces the earlier.
        for (const Pair& pair : r.pairs) {
            if (pair.code == 3) {
                key = r.Decode(pair);
                haveKey = true;
            } else if ((pair.code == 350 || pair.code == 360) && haveKey) {
                if (auto handle = ParseHandle(pair.value))
                    dictionary->entries[key] = *handle;
                haveKey = false;
            }
        }
        object = std::move(dictionary);
    } else if (r.type == "XRECORD") {
        auto xrecord = std::make_unique<Xrecord>();
        bool inData = false, first = true;
        for (const Pair& pair : r.pairs) {
            // Pairs up to and including the AcDbXrecord marker belong to the object itself
            // (handle, owner and the like) and must not become data; without the marker the data
            // stays empty.
            if (!inData) {
                inData = pair.code == 100 && pair.value == "AcDbXrecord";
                continue;
            }
            // Only the very first pair can be that flag. In 280=1, 280=7 the first is dropped and
            // the second is kept as data; after 1=abc, a 280 is data too.
            if (first && pair.code == 280) { // the cloning flag stands before the data
                first = false;
                continue;
            }
            first = false;
            // The group code decides how the value is stored. Codes of other kinds are dropped,
            // and integers are narrowed to 32 bits.
            switch (DataKindOfCode(pair.code)) {
            case 0: xrecord->data.push_back(DataItem::String(pair.code, r.Decode(pair))); break;
            case 1: xrecord->data.push_back(DataItem::Real(pair.code, r.RealOf(pair))); break;
            case 2: xrecord->data.push_back(DataItem::Int(pair.code, static_cast<std::int32_t>(r.IntOf(pair)))); break;
            default: break;
            }
        }
        object = std::move(xrecord);
    }
    if (object) {
        object->handle = r.HandleOf(5);
        object->extDictionary = r.ExtDictionary();
        object->owner = r.Owner();
    }
    return object;
}

} // namespace cad::dxf
