// Saves a drawing as DXF release 2000 through dxflib's ASCII writer: header, tables, blocks,
// entities and objects. Checked by reading back with ezdxf (its audit clean).
#include "cadhost/dxf/dxf_writer.h"
#include "cadhost/dxf/whole_file.h"
#include "cadhost/sdk/cad_drawing.h"
#include "cadhost/sdk/cad_dxf.h"

#include <string_view>
#include <unistd.h>

namespace cad {

namespace dxf {

namespace {

// The tables of the TABLES section. WritePlan gives each name here a handle for its head, and
// TableStart and RecordStart look it up with at(), which throws for a name that is not listed.
const char* const kTables[] = { "VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD" };

// A variable is its name under group 9 followed by its value, whose group code depends on the
// variable. WriteDxf builds the plan first, so the seed written here already takes account of the
// handles given out by the plan's constructor.
void WriteHeader(const Out& out, const WritePlan& plan)
{
    const HeaderVars& h = plan.db.Header();
    out.Raw(0, "SECTION");
    out.Raw(2, "HEADER");
    out.Raw(9, "$ACADVER");
    out.Raw(1, "AC1015");
    out.Raw(9, "$DWGCODEPAGE");
    // The code page that EncodeText converts to; the two must change together.
    out.Raw(3, "ANSI_936");
    out.Raw(9, "$HANDSEED");
    out.Hex(5, plan.next);
    out.Raw(9, "$INSUNITS");
    out.Int(70, 4); // millimetres
    out.Raw(9, "$EXTMIN");
    out.Point(10, h.extmin);
    out.Raw(9, "$EXTMAX");
    out.Point(10, h.extmax);
    out.Raw(9, "$LTSCALE");
    out.Real(40, h.ltscale);
    out.Raw(9, "$PDMODE");
    out.Int(70, h.pdmode);
    out.Raw(9, "$PDSIZE");
    out.Real(40, h.pdsize);
    out.Raw(9, "$OSMODE");
    out.Int(70, h.osmode);
    out.Raw(9, "$CLAYER");
    out.Str(8, h.clayer);
    out.Raw(9, "$TEXTSTYLE");
    out.Str(7, h.textstyle);
    out.Raw(9, "$DIMSTYLE");
    out.Str(2, h.dimstyle);
    out.Raw(0, "ENDSEC");
}

// Writes the part that symbol table records share; the caller adds the fields of its own type.
// With a null record no name is written, and the caller must write group 2 itself, as VPORT, APPID
// and the dimension blocks do.
void RecordStart(const Out& out, const WritePlan& plan, const char* type, const SymbolRecord* record,
    Handle handle, const char* subclass)
{
    out.Raw(0, type);
    // DIMSTYLE records carry their handle under 105, because group 5 has another meaning in them.
    out.Hex(std::string_view(type) == "DIMSTYLE" ? 105 : 5, handle);
    // The owner of a record is the head of its table, the same handle that TableStart writes under
    // group 5.
    out.Hex(330, plan.tableHeads.at(type == std::string_view("BLOCK_RECORD") ? "BLOCK_RECORD" : type));
    out.Raw(100, "AcDbSymbolTableRecord");
    out.Raw(100, subclass);
    if (record)
        out.Str(2, record->name);
}

// Opens a table; the caller writes count records and then ENDTAB. DIMSTYLE needs a second subclass
// marker of its own.
void TableStart(const Out& out, const WritePlan& plan, const char* name, std::size_t count)
{
    out.Raw(0, "TABLE");
    out.Raw(2, name);
    out.Hex(5, plan.tableHeads.at(name));
    out.Raw(330, "0");
    out.Raw(100, "AcDbSymbolTable");
    out.Int(70, static_cast<long long>(count));
    if (std::string_view(name) == "DIMSTYLE") {
        out.Raw(100, "AcDbDimStyleTable");
        out.Int(71, 0);
    }
}

void WriteTables(const Out& out, const WritePlan& plan)
{
    const Database& db = plan.db;
    out.Raw(0, "SECTION");
    out.Raw(2, "TABLES");

    TableStart(out, plan, "VPORT", 1);
    RecordStart(out, plan, "VPORT", nullptr, plan.vport, "AcDbViewportTableRecord");
    out.Raw(2, "*Active");
    out.Int(70, 0);
    out.Point(10, {});
    out.Point(11, { 1, 1, 0 });
    // The view is centred on the drawing's extents: from (0,0) to (420,297) the centre is
    // (210,148.5) and the height 297. A drawing of no height still gets a view height of 1, since
    // zero would show nothing.
    const Point3 centre = (db.Header().extmin + db.Header().extmax) * 0.5;
    out.Real(12, centre.x);
    out.Real(22, centre.y);
    out.Real(40, std::max(db.Header().extmax.y - db.Header().extmin.y, 1.0));
    out.Real(41, 1.5);
    out.Raw(0, "ENDTAB");

    TableStart(out, plan, "LTYPE", db.Table(TableKind::Linetype).size());
    for (Handle h : db.Table(TableKind::Linetype)) {
        auto* lt = db.GetAs<LinetypeRecord>(h);
        RecordStart(out, plan, "LTYPE", lt, h, "AcDbLinetypeTableRecord");
        out.Int(70, 0);
        out.Str(3, lt->description);
        out.Int(72, 65);
        // The count under 73 must match the 49 groups that follow, so both come from the same
        // pattern. A continuous line has 0 elements.
        out.Int(73, static_cast<long long>(lt->pattern.size()));
        out.Real(40, lt->PatternLength());
        for (double element : lt->pattern) {
            out.Real(49, element);
            out.Int(74, 0);
        }
    }
    out.Raw(0, "ENDTAB");

    TableStart(out, plan, "LAYER", db.Table(TableKind::Layer).size());
    for (Handle h : db.Table(TableKind::Layer)) {
        auto* layer = db.GetAs<LayerRecord>(h);
        RecordStart(out, plan, "LAYER", layer, h, "AcDbLayerTableRecord");
        // Frozen is bit 1 and locked bit 4, so a layer that is both gets 5. Off has no bit: it is
        // shown by a negative colour, and colour 7 becomes -7.
        out.Int(70, (layer->frozen ? 1 : 0) | (layer->locked ? 4 : 0));
        out.Int(62, layer->off ? -layer->colour : layer->colour);
        out.Str(6, layer->linetype);
        out.Int(370, -3);
        out.Raw(390, "0");
    }
    out.Raw(0, "ENDTAB");

    TableStart(out, plan, "STYLE", db.Table(TableKind::TextStyle).size());
    for (Handle h : db.Table(TableKind::TextStyle)) {
        auto* style = db.GetAs<TextStyleRecord>(h);
        RecordStart(out, plan, "STYLE", style, h, "AcDbTextStyleTableRecord");
        out.Int(70, 0);
        out.Real(40, style->height);
        out.Real(41, style->widthFactor);
        out.Real(50, 0.0);
        out.Int(71, 0);
        // Group 42 is the last height used. A style whose height is 0 leaves the height to each
        // text, so a usable 2.5 is put here while group 40 keeps the 0.
        out.Real(42, style->height > 0 ? style->height : 2.5);
        out.Str(3, style->font);
        out.Str(4, style->bigFont);
    }
    out.Raw(0, "ENDTAB");

    // Tables without records still get a head and an ENDTAB, as readers expect to find them.
    TableStart(out, plan, "VIEW", 0);
    out.Raw(0, "ENDTAB");
    TableStart(out, plan, "UCS", 0);
    out.Raw(0, "ENDTAB");

    // The application name ACAD must be registered; it is not kept in the database, so its handle
    // comes from the plan.
    TableStart(out, plan, "APPID", 1);
    RecordStart(out, plan, "APPID", nullptr, plan.appid, "AcDbRegAppTableRecord");
    out.Raw(2, "ACAD");
    out.Int(70, 0);
    out.Raw(0, "ENDTAB");

    TableStart(out, plan, "DIMSTYLE", db.Table(TableKind::DimStyle).size());
    for (Handle h : db.Table(TableKind::DimStyle)) {
        auto* s = db.GetAs<DimStyleRecord>(h);
        RecordStart(out, plan, "DIMSTYLE", s, h, "AcDbDimStyleTableRecord");
        out.Int(70, 0);
        out.Real(41, s->dimasz);
        out.Real(42, s->dimexo);
        out.Real(43, s->dimdli);
        out.Real(44, s->dimexe);
        out.Int(73, s->dimtih ? 1 : 0);
        out.Int(74, s->dimtoh ? 1 : 0);
        out.Int(77, s->dimtad);
        out.Real(140, s->dimtxt);
        out.Real(147, s->dimgap);
        out.Int(172, s->dimtofl ? 1 : 0);
        // Tells readers to use the separate arrow blocks 343 and 344 instead of the common one
        // under 342. One name of the two is enough to set it.
        out.Int(173, (!s->dimblk1.empty() || !s->dimblk2.empty()) ? 1 : 0);
        out.Int(174, s->dimtix ? 1 : 0);
        out.Int(271, s->dimdec);
        out.Int(272, s->dimtdec);
        // Text styles and arrow blocks are referred to by handle, not by name. A name that is not
        // found is left out rather than written as a null handle, and the reader then falls back
        // to its default.
        if (Handle style = db.FindRecord(TableKind::TextStyle, s->dimtxsty))
            out.Hex(340, style);
        const std::pair<int, const std::string*> arrows[] = { { 342, &s->dimblk }, { 343, &s->dimblk1 }, { 344, &s->dimblk2 } };
        for (const auto& [code, name] : arrows)
            if (Handle block = db.FindBlock(*name); block && !name->empty())
                out.Hex(code, block);
    }
    out.Raw(0, "ENDTAB");

    // The blocks made for dimensions exist only in the plan, so they are counted and written in
    // addition to the database's own.
    std::size_t blocks = db.Table(TableKind::Block).size() + plan.dimensionBlocks.size();
    TableStart(out, plan, "BLOCK_RECORD", blocks);
    for (Handle h : db.Table(TableKind::Block)) {
        auto* block = db.GetAs<BlockRecord>(h);
        RecordStart(out, plan, "BLOCK_RECORD", block, h, "AcDbBlockTableRecord");
    }
    for (const auto& [dimension, block] : plan.dimensionBlocks) {
        RecordStart(out, plan, "BLOCK_RECORD", nullptr, block.record, "AcDbBlockTableRecord");
        out.Str(2, block.name);
    }
    out.Raw(0, "ENDTAB");
    out.Raw(0, "ENDSEC");
}

// Opens a block definition. begin is the handle of the BLOCK entity itself and record its owner in
// the BLOCK_RECORD table; BlockEnd must follow with the same record and paper values. The name
// goes out twice, under 2 and 3, and group 67 marks paper space.
void BlockBegin(const Out& out, Handle record, Handle begin, const std::string& name, Point3 base, bool paper,
    bool anonymous)
{
    out.Raw(0, "BLOCK");
    out.Hex(5, begin);
    out.Hex(330, record);
    out.Raw(100, "AcDbEntity");
    if (paper)
        out.Int(67, 1);
    out.Raw(8, "0");
    out.Raw(100, "AcDbBlockBegin");
    out.Str(2, name);
    out.Int(70, anonymous ? 1 : 0);
    out.Point(10, base);
    out.Str(3, name);
    out.Raw(1, "");
}

void BlockEnd(const Out& out, Handle record, Handle end, bool paper)
{
    out.Raw(0, "ENDBLK");
    out.Hex(5, end);
    out.Hex(330, record);
    out.Raw(100, "AcDbEntity");
    if (paper)
        out.Int(67, 1);
    out.Raw(8, "0");
    out.Raw(100, "AcDbBlockEnd");
}

// Writes a definition for each block of the database and then for each dimension block of the
// plan, using the handles that WriteTables has already written for their records.
void WriteBlocks(const Out& out, WritePlan& plan)
{
    const Database& db = plan.db;
    out.Raw(0, "SECTION");
    out.Raw(2, "BLOCKS");
    for (Handle h : db.Table(TableKind::Block)) {
        auto* block = db.GetAs<BlockRecord>(h);
        const auto [begin, end] = plan.blockMarks.at(h);
        const bool paper = h == db.PaperSpace();
        BlockBegin(out, h, begin, block->name, block->base, paper, false);
        // Model space entities go to the ENTITIES section in WriteDxf; written here as well, their
        // handles would occur twice. The block itself is still opened and closed, because its
        // record refers to it. Paper space entities are written here.
        if (h != db.ModelSpace())
            db.ForEachEntity(h, [&](const Entity& e) { WriteEntity(out, plan, e); });
        BlockEnd(out, h, end, paper);
    }
    // The key is the dimension's handle and is not needed here. These blocks are anonymous, have
    // their base at the origin and contain the drawn parts of the dimension.
    for (const auto& [dimension, block] : plan.dimensionBlocks) {
        BlockBegin(out, block.record, block.begin, block.name, {}, false, true);
        for (const auto& e : block.entities)
            WriteEntity(out, plan, *e);
        BlockEnd(out, block.record, block.end, false);
    }
    out.Raw(0, "ENDSEC");
}

} // namespace

// Gives out handles for what the file needs but the database does not hold, before a line is
// written, since sections refer to each other in both directions. The numbers start at the
// database's next free handle, and the database itself is not changed. Nine table heads, vport and
// appid take 11; two blocks add 4, and a dimension with five parts adds 3 + 5.
WritePlan::WritePlan(const Database& database)
    : db(database)
    , next(database.NextHandle())
{
    for (const char* table : kTables)
        tableHeads[table] = Next();
    vport = Next();
    appid = Next();
    // A braced list is evaluated from left to right, so the begin mark gets its handle before the
    // end mark.
    for (Handle h : db.Table(TableKind::Block))
        blockMarks[h] = { Next(), Next() };
    int count = 0;
    // Dimensions are looked for in all blocks, model space among them, and numbered through
    // without restarting: the first gets *D1, the next *D2, whichever block it stands in.
    for (Handle block : db.Table(TableKind::Block))
        db.ForEachEntity(block, [&](const Entity& e) {
            auto* dimension = dynamic_cast<const Dimension*>(&e);
            if (!dimension)
                return;
            DimensionBlock made;
            made.name = "*D" + std::to_string(++count);
            made.record = Next();
            made.begin = Next();
            made.end = Next();
            // The parts are made new for this file, so they need their own handles and the new
            // block record as owner. Layer 0 inside a block takes on the layer of whatever inserts
            // it, here the dimension.
            made.entities = DimensionGeometry(db, *dimension);
            for (auto& part : made.entities) {
                part->handle = Next();
                part->owner = made.record;
                part->layer = "0";
            }
            // Stored under the dimension's handle, so that the block can be found from the
            // dimension.
            dimensionBlocks[dimension->handle] = std::move(made);
        });
}

} // namespace dxf

// Returns false with the cause in error, which may be null. The steps are: make the drawing in
// memory, check that it is whole, then hand it to WriteWholeFile; the target path is not touched
// here before that last step.
bool WriteDxf(const Database& db, const std::filesystem::path& path, std::string* error)
{
    // The whole drawing is made in memory first: the writer's stream hides why a write failed,
    // and the file on disk is written apart from it, where a failure says its cause.
    const dxf::MemoryFile bytes;
    if (!bytes.Made()) {
        if (error)
            *error = "cannot write " + path.string() + ": " + bytes.Error();
        return false;
    }
    {
        // The writer opens the memory file by name, while the check below reads it through its
        // descriptor. The scope ends the writer before that check, so nothing is left in its
        // buffer.
        DL_WriterA writer(bytes.Name().c_str(), DL_VERSION_2000);
        if (writer.openFailed()) {
            if (error)
                *error = "cannot write " + path.string() + ": the drawing cannot be made in memory";
            return false;
        }
        const dxf::Out out(writer);
        // The plan must exist before the header, which needs its handle seed, and the same plan
        // serves all later sections so that their handles agree.
        dxf::WritePlan plan(db);
        // The sections follow the order of the format: HEADER, CLASSES, TABLES, BLOCKS, ENTITIES,
        // OBJECTS, then EOF. CLASSES is written empty.
        dxf::WriteHeader(out, plan);
        out.Raw(0, "SECTION");
        out.Raw(2, "CLASSES");
        out.Raw(0, "ENDSEC");
        dxf::WriteTables(out, plan);
        dxf::WriteBlocks(out, plan);
        out.Raw(0, "SECTION");
        out.Raw(2, "ENTITIES");
        db.ForEachEntity(db.ModelSpace(), [&](const Entity& e) { dxf::WriteEntity(out, plan, e); });
        out.Raw(0, "ENDSEC");
        dxf::WriteObjects(out, plan);
        out.Raw(0, "EOF");
        writer.close();
    }
    // Made whole (the writer's stream hides its errors: the drawing must end in EOF).
    char tail[4] = {};
    // A failed lseek gives -1, which the size test below also catches. pread takes its own offset,
    // so it does not depend on the file position.
    const off_t size = ::lseek(bytes.Descriptor(), 0, SEEK_END);
    if (size < 4 || ::pread(bytes.Descriptor(), tail, 4, size - 4) != 4 || std::string_view(tail, 4) != "EOF\n") {
        if (error)
            *error = "cannot write " + path.string() + ": the drawing could not be made whole in memory";
        return false;
    }
    return dxf::WriteWholeFile(bytes, path, error);
}

} // namespace cad
