// Opens a DXF drawing: the pairs come through dxflib's line reader; the header, tables, blocks,
// entities and objects are built into a fresh database that replaces the open one only when the
// whole file was read.
#include "cadhost/dxf/dxf_pairs.h"
#include "cadhost/dxf/dxf_reader_records.h"
#include "cadhost/dxf/dxf_text.h"
#include "cadhost/sdk/cad_drawing.h"
#include "cadhost/sdk/cad_dxf.h"

#include <fstream>
#include <map>
#include <sstream>

namespace cad {

namespace dxf {

namespace {

// Reads a drawing section by section into a new Database, which takes the place of the caller's
// once nothing has thrown. Reader::Run dispatches on the section name; table records, blocks and
// entities with handles are added as they come, while objects, entities without handles and
// references between records wait in member lists for Finish. Errors travel as exceptions up to
// ReadDxf and ReadDxfBytes, which turn them into a false result and a message. Blocks whose names
// start with a star, apart from model and paper space, count as anonymous and are not kept.
bool IsAnonymous(const std::string& name)
{
    return !name.empty() && name[0] == '*' && !SameName(name, "*Model_Space") && !SameName(name, "*Paper_Space");
}

// Holds the state of a single read and is meant to run once: the collected lists are emptied into
// the database by Finish and not set up again.
class Reader {
public:
    Reader(std::istream& in, Database& db) : m_pairs(in), m_db(db) {}
    void Run();

private:
    Record Next(const Pair& start) { return ReadRecord(m_pairs, start, m_utf8); }
    void Header();
    void Tables();
    void TableRecord(const Record& r);
    void Blocks();
    void Entities();
    void Objects();
    void SkipSection();
    // Calls f for every record of a section up to its ENDSEC.
    template <class F>
    void ForEachRecord(const char* section, F f);
    void AddEntity(std::unique_ptr<Entity> entity, Handle block);
    Handle BlockFor(Handle owner, bool paper);
    void Finish();

    PairReader m_pairs;
    Database& m_db;
    // Stays false until $ACADVER is applied, so the header has to come before the texts that
    // depend on it.
    bool m_utf8 = false;
    Handle m_namedObjects = 0;
    // Points at an object owned by m_objects. It serves to recognise the root by address, which
    // does not change when the owning pointer is moved.
    const Object* m_root = nullptr; // the root dictionary as read, whatever handle it is given
    // Text style names under the handles the file gives them, since dimension styles refer to text
    // styles by those handles.
    std::map<Handle, std::string> m_styleNames;
    // The style handle is the one the database returned; the block handles are as the file has
    // them, in the order of groups 342, 343 and 344.
    struct PendingArrows {
        Handle style;
        Handle blocks[3];
    };
    std::vector<PendingArrows> m_arrows;
    std::vector<std::pair<Handle, Handle>> m_dimTextStyles; // dimension style, text style
    // Entities with the block they go into, kept back so that those with handles of their own are
    // added first.
    std::vector<std::pair<std::unique_ptr<Entity>, Handle>> m_withoutHandle;
    std::vector<std::unique_ptr<Object>> m_objects;
};

void Reader::Run()
{
    m_db.BeginRead();
    Pair pair;
    bool ended = false;
    while (m_pairs.Next(pair)) {
        // Code 999 is a comment, allowed here between sections.
        if (pair.code == 999)
            continue;
        if (pair.code != 0)
            throw DxfError("line " + std::to_string(pair.line) + ": a section was expected");
        if (pair.value == "EOF") {
            ended = true;
            break;
        }
        if (pair.value != "SECTION")
            throw DxfError("line " + std::to_string(pair.line) + ": a section was expected, found \"" + pair.value.substr(0, 40) + "\"");
        Pair name;
        if (!m_pairs.Next(name) || name.code != 2)
            throw DxfError("line " + std::to_string(pair.line) + ": the section has no name");
        if (name.value == "HEADER")
            Header();
        else if (name.value == "TABLES")
            Tables();
        else if (name.value == "BLOCKS")
            Blocks();
        else if (name.value == "ENTITIES")
            Entities();
        else if (name.value == "OBJECTS")
            Objects();
        else
            SkipSection();
    }
    // The loop also stops when the input runs out, and this tells a truncated file from a complete
    // one.
    if (!ended)
        throw DxfError("the file ends before its end mark (EOF): it is cut short");
    Finish();
}

void Reader::SkipSection()
{
    Pair pair;
    // Pairs are dropped one by one, so a section of no interest takes no memory however long it
    // is.
    while (m_pairs.Next(pair))
        if (pair.code == 0 && pair.value == "ENDSEC")
            return;
    throw DxfError("a section has no end (ENDSEC)");
}

// A variable is a code 9 pair with its name, followed by one or more value pairs. Its values are
// complete only when the next 9 or 0 arrives, so apply always works on the variable before the
// current pair.
void Reader::Header()
{
    Pair pair;
    std::string name;
    Record values;
    auto apply = [&] {
        // At the first code 9 there is no earlier variable to store.
        if (name.empty())
            return;
        // Set at each call, so the variables after $ACADVER are decoded by the encoding it
        // decided.
        values.utf8 = m_utf8;
        HeaderVars& h = m_db.HeaderForWrite();
        // The versions have equal length and compare as text: "AC1015" is below "AC1021" and means
        // a code page, "AC1032" is above it and means UTF-8.
        if (name == "$ACADVER")
            m_utf8 = values.Text(1) >= "AC1021";
        else if (name == "$LTSCALE")
            h.ltscale = values.Real(40, 1.0);
        else if (name == "$PDMODE")
            h.pdmode = static_cast<int>(values.Int(70));
        else if (name == "$PDSIZE")
            h.pdsize = values.Real(40);
        else if (name == "$OSMODE")
            h.osmode = static_cast<int>(values.Int(70));
        else if (name == "$CLAYER")
            h.clayer = values.Text(8, "0");
        else if (name == "$TEXTSTYLE")
            h.textstyle = values.Text(7, "Standard");
        else if (name == "$DIMSTYLE")
            h.dimstyle = values.Text(2, "Standard");
        else if (name == "$EXTMIN")
            h.extmin = values.Point(10);
        else if (name == "$EXTMAX")
            h.extmax = values.Point(10);
    };
    while (m_pairs.Next(pair)) {
        if (pair.code == 9 || pair.code == 0) {
            // Must run before the name and the values are replaced, and also at code 0, or the
            // last variable would be lost.
            apply();
            values.pairs.clear();
            if (pair.code == 0) {
                if (pair.value == "ENDSEC")
                    return;
                throw DxfError("line " + std::to_string(pair.line) + ": the header has no end");
            }
            name = pair.value;
        } else {
            values.pairs.push_back(std::move(pair));
        }
    }
    throw DxfError("the header has no end (ENDSEC)");
}

void Reader::Tables()
{
    Pair pair;
    while (m_pairs.Next(pair)) {
        if (pair.code != 0)
            continue;
        if (pair.value == "ENDSEC")
            return;
        if (pair.value == "TABLE" || pair.value == "ENDTAB") {
            Next(pair); // the table head: nothing the database keeps
            continue;
        }
        TableRecord(Next(pair));
    }
    throw DxfError("the tables have no end (ENDSEC)");
}

void Reader::TableRecord(const Record& r)
{
    const std::string name = r.Text(2);
    // A dimension style has its handle in group 105, the other table records in group 5.
    const Handle handle = r.HandleOf(r.type == "DIMSTYLE" ? 105 : 5);
    // Fills in what the record kinds share and returns the handle the database gave, which need
    // not be the one in the file.
    auto keep = [&](TableKind kind, std::unique_ptr<SymbolRecord> record) {
        record->name = name;
        record->handle = handle;
        record->extDictionary = r.ExtDictionary();
        return m_db.AddRecord(kind, std::move(record));
    };
    if (r.type == "LAYER") {
        auto layer = std::make_unique<LayerRecord>();
        const long long flags = r.Int(70);
        // Bit 1 of the flags means frozen and bit 4 locked; a value of 5 sets both.
        layer->frozen = flags & 1;
        layer->locked = flags & 4;
        const long long colour = r.Int(62, 7);
        // The sign of the colour carries the on/off state: -3 is a layer of colour 3 that is off.
        // Numbers outside 1 to 255 become 7.
        layer->off = colour < 0;
        layer->colour = static_cast<int>(colour < 0 ? -colour : colour);
        if (layer->colour < 1 || layer->colour > 255)
            layer->colour = 7;
        layer->linetype = r.Text(6, "Continuous");
        keep(TableKind::Layer, std::move(layer));
    } else if (r.type == "LTYPE") {
        auto linetype = std::make_unique<LinetypeRecord>();
        linetype->description = r.Text(3);
        // Group 49 occurs once per dash or gap, so the pairs are walked in file order instead of
        // looked up singly.
        for (const Pair& pair : r.pairs)
            if (pair.code == 49)
                linetype->pattern.push_back(r.RealOf(pair));
        keep(TableKind::Linetype, std::move(linetype));
    } else if (r.type == "STYLE") {
        auto style = std::make_unique<TextStyleRecord>();
        style->height = r.Real(40);
        style->widthFactor = r.Real(41, 1.0);
        style->font = r.Text(3);
        style->bigFont = r.Text(4);
        if (handle)
            m_styleNames[handle] = name;
        keep(TableKind::TextStyle, std::move(style));
    } else if (r.type == "DIMSTYLE") {
        auto s = std::make_unique<DimStyleRecord>();
        // The fallback is the new record's own value, so a group missing from the file leaves the
        // default in place.
        s->dimasz = r.Real(41, s->dimasz);
        s->dimexo = r.Real(42, s->dimexo);
        s->dimdli = r.Real(43, s->dimdli);
        s->dimexe = r.Real(44, s->dimexe);
        s->dimtih = r.Int(73, s->dimtih) != 0;
        s->dimtoh = r.Int(74, s->dimtoh) != 0;
        s->dimtad = static_cast<int>(r.Int(77, s->dimtad));
        s->dimtxt = r.Real(140, s->dimtxt);
        s->dimgap = r.Real(147, s->dimgap);
        s->dimtofl = r.Int(172, s->dimtofl) != 0;
        s->dimtix = r.Int(174, s->dimtix) != 0;
        s->dimdec = static_cast<int>(r.Int(271, s->dimdec));
        s->dimtdec = static_cast<int>(r.Int(272, s->dimtdec));
        // The text style and arrow blocks may not have been read yet, so their handles are noted
        // for Finish. A style that was not added gets no entries, since Finish opens each noted
        // style without checking.
        if (const Handle added = keep(TableKind::DimStyle, std::move(s))) {
            m_dimTextStyles.push_back({ added, r.HandleOf(340) });
            m_arrows.push_back({ added, { r.HandleOf(342), r.HandleOf(343), r.HandleOf(344) } });
        }
    } else if (r.type == "BLOCK_RECORD") {
        if (!IsAnonymous(name))
            keep(TableKind::Block, std::make_unique<BlockRecord>());
    }
}

// Finds the block an entity belongs to: the owner if that is a block record, otherwise model or
// paper space by name. The space is created when the file did not define it, so an entity without
// a usable owner still has a place.
Handle Reader::BlockFor(Handle owner, bool paper)
{
    if (auto* record = m_db.GetAs<BlockRecord>(owner))
        return record->handle;
    const char* name = paper ? "*Paper_Space" : "*Model_Space";
    if (Handle block = m_db.FindBlock(name))
        return block;
    auto record = std::make_unique<BlockRecord>();
    record->name = name;
    return m_db.AddRecord(TableKind::Block, std::move(record));
}

void Reader::AddEntity(std::unique_ptr<Entity> entity, Handle block)
{
    // Giving out a new handle now could take one that a later record in the file asks for.
    if (entity->handle == 0)
        m_withoutHandle.push_back({ std::move(entity), block });
    else
        m_db.AppendEntity(std::move(entity), block);
}

template <class F>
void Reader::ForEachRecord(const char* section, F f)
{
    Pair pair;
    while (m_pairs.Next(pair)) {
        if (pair.code != 0)
            continue;
        if (pair.value == "ENDSEC")
            return;
        // Next stops before the following code 0, so the loop sees that pair itself, including
        // ENDSEC.
        f(Next(pair));
    }
    throw DxfError(std::string("the ") + section + " have no end (ENDSEC)");
}

void Reader::Blocks()
{
    Handle block = 0;
    bool skipping = false;
    ForEachRecord("blocks", [&](const Record& r) {
        if (r.type == "BLOCK") {
            const std::string name = r.Text(2);
            // The flag makes the entities up to ENDBLK pass unread; otherwise they would have no
            // block to go to.
            skipping = IsAnonymous(name) || name.empty();
            if (skipping)
                return;
            // The block usually exists from its BLOCK_RECORD in the tables; without one it is made
            // here. The base point comes from the BLOCK record in both cases.
            block = m_db.FindBlock(name);
            if (!block) {
                auto record = std::make_unique<BlockRecord>();
                record->name = name;
                block = m_db.AddRecord(TableKind::Block, std::move(record));
            }
            m_db.OpenAs<BlockRecord>(block)->base = r.Point(10);
        } else if (r.type == "ENDBLK") {
            block = 0;
            skipping = false;
        } else if (!skipping && block) {
            // A record that yields no entity is passed over without an error.
            if (auto entity = EntityFromRecord(r))
                AddEntity(std::move(entity), block);
        }
    });
}

void Reader::Entities()
{
    ForEachRecord("entities", [&](const Record& r) {
        // Group 67 with value 1 marks paper space, which matters only when the owner does not lead
        // to a block.
        if (auto entity = EntityFromRecord(r))
            AddEntity(std::move(entity), BlockFor(r.Owner(), r.Int(67, 0) == 1));
    });
}

void Reader::Objects()
{
    ForEachRecord("objects", [&](const Record& r) {
        if (auto object = ObjectFromRecord(r)) {
            // The first dictionary without an owner is the root; later ones are kept as ordinary
            // objects.
            if (!m_root && object->Type() == ObjectType::Dictionary && object->owner == 0) {
                m_root = object.get();
                m_namedObjects = object->handle;
            }
            m_objects.push_back(std::move(object));
        }
    });
}

void Reader::Finish()
{
    // The root keeps its role under the handle it is given (another object may have taken the
    // one it asked for); a later object asking for the root's handle gets a new one and is not
    // the root.
    for (auto& object : m_objects) {
        // The comparison and the owner are taken before the move below, which leaves the pointer
        // empty. Reading the owner inside the call would depend on the order in which arguments
        // are evaluated.
        const bool root = object.get() == m_root;
        const Handle owner = object->owner;
        const Handle got = m_db.AddObject(std::move(object), owner);
        if (root)
            m_namedObjects = got;
    }
    // The object now belongs to the database, so the address has served its purpose.
    m_root = nullptr;
    for (auto& [entity, block] : m_withoutHandle)
        m_db.AppendEntity(std::move(entity), block);
    // Goes from the text style's handle in the file to its name, which is what the dimension style
    // stores. An unknown handle leaves the style's value unchanged.
    for (const auto& [style, text] : m_dimTextStyles)
        if (auto it = m_styleNames.find(text); it != m_styleNames.end())
            m_db.OpenAs<DimStyleRecord>(style)->dimtxsty = it->second;
    // Runs after the sections are read, so blocks that first appeared in BLOCKS are found too. A
    // handle that is 0 or no block leaves that arrow name as it was.
    for (const PendingArrows& arrows : m_arrows) {
        auto* style = m_db.OpenAs<DimStyleRecord>(arrows.style);
        std::string* names[] = { &style->dimblk, &style->dimblk1, &style->dimblk2 };
        for (int i = 0; i < 3; ++i)
            if (auto* block = m_db.GetAs<BlockRecord>(arrows.blocks[i]))
                *names[i] = block->name;
    }
    // Closes what BeginRead opened in Run and passes on the root's final handle, so it has to
    // follow the loop over the objects.
    m_db.EndRead(m_namedObjects);
    // A block that inserts itself, or references standing for more than the host can draw, is
    // damage like any other: nothing could show or measure the drawing.
    if (std::string fault = BlockReferenceFault(m_db); !fault.empty())
        throw DxfError(fault);
}

} // namespace

} // namespace dxf

bool ReadDxfBytes(Database& db, std::string_view bytes, std::string* error)
{
    std::istringstream in { std::string(bytes) };
    // Reading goes into this database, and db is first touched by Swap, so a failure halfway
    // leaves the open drawing as it was.
    Database fresh;
    try {
        dxf::Reader(in, fresh).Run();
    } catch (const std::exception& failure) {
        // The caller may pass null when the message is not wanted.
        if (error)
            *error = failure.what();
        return false;
    }
    db.Swap(fresh);
    return true;
}

bool ReadDxf(Database& db, const std::filesystem::path& path, std::string* error)
{
    // Binary mode hands the bytes over unchanged, with no line end conversion; decoding is left to
    // the records.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open " + path.string();
        return false;
    }
    Database fresh;
    try {
        dxf::Reader(in, fresh).Run();
    } catch (const std::exception& failure) {
        if (error)
            *error = path.filename().string() + ": " + failure.what();
        return false;
    }
    db.Swap(fresh);
    return true;
}

} // namespace cad
