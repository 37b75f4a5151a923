// The drawing database: objects by handle, symbol tables, blocks and extension dictionaries.
#include "cadhost/db/name_index.h"
#include "cadhost/db/undo_step.h"

#include <algorithm>
#include <cctype>

namespace cad {

// Lengths are compared first, then bytes with their case folded, so "BYLAYER" matches "ByLayer".
// The cast to unsigned char is needed because tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::unique_ptr<Entity> MakeEntity(ObjectType type)
{
    switch (type) {
    case ObjectType::Line: return std::make_unique<Line>();
    case ObjectType::Circle: return std::make_unique<Circle>();
    case ObjectType::Arc: return std::make_unique<Arc>();
    case ObjectType::Point: return std::make_unique<PointEntity>();
    case ObjectType::Text: return std::make_unique<Text>();
    case ObjectType::MText: return std::make_unique<MText>();
    case ObjectType::LwPolyline: return std::make_unique<LwPolyline>();
    case ObjectType::Dimension: return std::make_unique<Dimension>();
    case ObjectType::Insert: return std::make_unique<Insert>();
    // Types that are not entities end here, so callers must be ready for null.
    default: return nullptr;
    }
}

RecordName& RecordName::Rename(std::string text)
{
    // The old text is kept long enough to tell the index which entry to move. A name has no index
    // until AddRecord or ReindexNames binds it, and until then renaming is a plain assignment.
    std::string before = std::move(static_cast<std::string&>(*this));
    static_cast<std::string&>(*this) = std::move(text);
    if (m_index)
        m_index->Renamed(m_table, m_record, before, *this);
    return *this;
}

// The index has to exist before Init, whose AddRecord calls look names up in it.
Database::Database() : m_names(std::make_unique<NameIndex>()) { Init(); }

Database::~Database() = default;

void Database::Init()
{
    auto linetype = [&](const char* name, const char* description) {
        auto record = std::make_unique<LinetypeRecord>();
        record->name = name;
        record->description = description;
        AddRecord(TableKind::Linetype, std::move(record));
    };
    linetype("ByBlock", "");
    linetype("ByLayer", "");
    linetype("Continuous", "Solid line");
    auto layer = std::make_unique<LayerRecord>();
    layer->name = "0";
    AddRecord(TableKind::Layer, std::move(layer));
    auto style = std::make_unique<TextStyleRecord>();
    style->name = "Standard";
    AddRecord(TableKind::TextStyle, std::move(style));
    auto dimStyle = std::make_unique<DimStyleRecord>();
    dimStyle->name = "Standard";
    AddRecord(TableKind::DimStyle, std::move(dimStyle));
    auto block = [&](const char* name) {
        auto record = std::make_unique<BlockRecord>();
        record->name = name;
        return AddRecord(TableKind::Block, std::move(record));
    };
    m_modelSpace = block("*Model_Space");
    m_paperSpace = block("*Paper_Space");
    m_namedObjects = AddObject(std::make_unique<Dictionary>(), 0);
    auto groups = std::make_unique<Dictionary>();
    const Handle groupsHandle = AddObject(std::move(groups), m_namedObjects);
    // Written without OpenForWrite, since AddObject has just journalled this dictionary.
    static_cast<Dictionary*>(m_objects[m_namedObjects].get())->entries["ACAD_GROUP"] = groupsHandle;
}

void Database::Clear()
{
    // BeginRead leaves no tables, blocks or undo steps, and Init fills in the defaults again.
    // Handles restart at 0x20, so "ByBlock" gets 0x20, layer "0" 0x23, model space 0x26 and paper
    // space 0x27.
    BeginRead();
    Init();
}

const Object* Database::Get(Handle handle) const
{
    // Erased objects stay in the map with their flag set, and here they count as absent.
    auto it = m_objects.find(handle);
    if (it == m_objects.end() || it->second->erased)
        return nullptr;
    return it->second.get();
}

Object* Database::OpenForWrite(Handle handle)
{
    auto it = m_objects.find(handle);
    if (it == m_objects.end() || it->second->erased)
        return nullptr;
    // The revision goes up before the journal entry is made, so the entry carries the new number.
    // Remember must clone the object before the caller gets the pointer, or undo would restore the
    // changed state.
    ++m_revision;
    Journal(handle);
    Remember(handle);
    return it->second.get();
}

void Database::Journal(Handle handle)
{
    // A long session's record is dropped now and then: an index older than that is rebuilt.
    if (m_journal.size() >= (std::size_t(1) << 20))
        RestartJournal();
    m_journal.emplace_back(m_revision, handle);
}

void Database::RestartJournal()
{
    m_journal.clear();
    // Raising the revision puts every number handed out earlier below the floor. If it stood at
    // 41, the floor becomes 42: a caller asking from 41 is told to rebuild, one asking from 42
    // gets the entries made after it.
    m_journalFloor = ++m_revision;
}

// Lists the handles touched after the given revision, or returns false if the journal no longer
// reaches back that far. A handle can appear several times and may have been erased since, so
// callers should look each one up again.
bool Database::ChangesSince(std::uint64_t revision, std::vector<Handle>& handles) const
{
    handles.clear();
    if (revision < m_journalFloor)
        return false;
    // Journal revisions never go down, which allows a binary search. With entries at 5, 6 and 8,
    // asking since 6 starts at 8.
    auto it = std::upper_bound(m_journal.begin(), m_journal.end(), revision,
        [](std::uint64_t r, const std::pair<std::uint64_t, Handle>& entry) { return r < entry.first; });
    for (; it != m_journal.end(); ++it)
        handles.push_back(it->second);
    return true;
}

Handle Database::AddObject(std::unique_ptr<Object> object, Handle owner)
{
    if (!object)
        return 0;
    // A handle brought along is kept if it is free, as when objects are read with their own
    // handles. Erased objects still occupy theirs, so an erased handle is not given to something
    // else.
    if (object->handle == 0 || m_objects.contains(object->handle))
        object->handle = m_nextHandle;
    // Keeps the next handle above the one just used: with 0x30 next, adding an object with handle
    // 0x50 moves it on to 0x51.
    m_nextHandle = std::max(m_nextHandle, object->handle + 1);
    object->owner = owner;
    ++m_revision;
    const Handle handle = object->handle;
    // Both calls come before the insertion, because Remember takes a handle missing from the map
    // as the sign of a new object.
    Journal(handle);
    Remember(handle); // as new: undo removes it
    m_objects[handle] = std::move(object);
    return handle;
}

// Handles below 0x20 are not dealt out: asking for 5 gives 0x20, the same start as BeginRead.
void Database::SetNextHandle(Handle next) { m_nextHandle = std::max(next, Handle(0x20)); }

bool Database::Erase(Handle handle)
{
    Object* object = OpenForWrite(handle);
    if (!object)
        return false;
    // The flag is set before the calls below, so a chain of ownership that leads back here stops
    // at OpenForWrite, which refuses erased objects. Lists that name the handle are not touched;
    // their readers skip it through Get.
    object->erased = true;
    // Taking the name out of the index frees it for a new record, although the table still lists
    // the erased one.
    if (auto* record = dynamic_cast<SymbolRecord*>(object); record && record->name.m_index)
        m_names->Remove(record->name.m_table, handle, record->name);
    // What the object owns goes with it: its extension dictionary and a dictionary's records.
    if (object->extDictionary)
        Erase(object->extDictionary);
    if (auto* dictionary = dynamic_cast<Dictionary*>(object))
        for (const auto& [key, entry] : dictionary->entries)
            if (const Object* owned = Get(entry); owned && owned->owner == handle)
                Erase(entry);
    return true;
}

void Database::ForEachObject(const std::function<void(const Object&)>& f) const
{
    for (const auto& [handle, object] : m_objects)
        if (!object->erased)
            f(*object);
}

// The list still holds the handles of erased records, so callers filter it through Get or GetAs.
const std::vector<Handle>& Database::Table(TableKind kind) const { return m_tables[static_cast<int>(kind)]; }

std::vector<Handle>& Database::TableForWrite(TableKind kind) { return m_tables[static_cast<int>(kind)]; }

Handle Database::FindRecord(TableKind kind, std::string_view name) const
{
    const auto [count, record] = m_names->Find(static_cast<int>(kind), name);
    // With at most one match the index has the answer at once. Rename does not check for clashes,
    // so two live records can share a name, and table order then decides.
    if (count <= 1)
        return record;
    // Records renamed to the same name: the first in the table.
    for (Handle h : Table(kind))
        if (auto* record = GetAs<SymbolRecord>(h); record && SameName(record->name, name))
            return h;
    return 0;
}

// Refuses an empty name or one already taken and returns 0; the record passed in is destroyed in
// that case.
Handle Database::AddRecord(TableKind kind, std::unique_ptr<SymbolRecord> record)
{
    if (!record || record->name.empty() || FindRecord(kind, record->name))
        return 0;
    // The reference outlives the move below, because only the owning pointer changes hands and the
    // object stays where it is.
    SymbolRecord& added = *record;
    const Handle handle = AddObject(std::move(record), 0);
    TableForWrite(kind).push_back(handle);
    // From here on a rename of this record reaches the index. The binding is made after AddObject
    // because the handle is known only then.
    added.name.m_index = m_names.get();
    added.name.m_table = static_cast<int>(kind);
    added.name.m_record = handle;
    // A record that arrives already erased is listed in its table but cannot be found by name.
    if (!added.erased)
        m_names->Add(static_cast<int>(kind), handle, added.name);
    return handle;
}

void Database::ReindexNames()
{
    m_names->Clear();
    for (int t = 0; t < NameIndex::kTables; ++t) {
        for (Handle h : m_tables[t]) {
            auto it = m_objects.find(h);
            auto* record = it == m_objects.end() ? nullptr : dynamic_cast<SymbolRecord*>(it->second.get());
            if (!record)
                continue;
            // Undo puts clones back in the map, so each name is bound anew to this index, table
            // and handle. Erased records are bound too, but only live ones are added.
            record->name.m_index = m_names.get();
            record->name.m_table = t;
            record->name.m_record = h;
            if (!record->erased)
                m_names->Add(t, h, record->name);
        }
    }
}

Handle Database::AppendEntity(std::unique_ptr<Entity> entity, Handle block)
{
    if (!entity)
        return 0;
    if (block == 0)
        block = m_modelSpace;
    auto it = m_objects.find(block);
    // The type check is what makes the cast to BlockRecord below valid. An unknown, erased or
    // wrong owner gives 0 and the entity is destroyed.
    if (it == m_objects.end() || it->second->erased || it->second->Type() != ObjectType::BlockRecord)
        return 0;
    // The owner set here and the block's list must agree, since EndRead drops listed entities that
    // name another owner. The block is not remembered for undo; PurgeDangling takes the handle out
    // of its list instead.
    const Handle handle = AddObject(std::move(entity), block);
    static_cast<BlockRecord*>(it->second.get())->entities.push_back(handle);
    return handle;
}

// Returns a snapshot of the live handles, so the caller may append to or erase from the block
// while walking it. Block 0 means model space.
std::vector<Handle> Database::Entities(Handle block) const
{
    std::vector<Handle> live;
    auto* record = GetAs<BlockRecord>(block ? block : m_modelSpace);
    if (!record)
        return live;
    live.reserve(record->entities.size());
    for (Handle h : record->entities)
        if (Get(h))
            live.push_back(h);
    return live;
}

// Walks the block's own list without a copy, so the callback must not append to the same block:
// the vector could move under the loop. Erasing is harmless to the walk, as it only sets a flag.
void Database::ForEachEntity(Handle block, const std::function<void(const Entity&)>& f) const
{
    auto* record = GetAs<BlockRecord>(block ? block : m_modelSpace);
    if (!record)
        return;
    for (Handle h : record->entities)
        if (auto* entity = GetAs<Entity>(h))
            f(*entity);
}

Handle Database::LastEntity() const
{
    auto* record = GetAs<BlockRecord>(m_modelSpace);
    // The list is in the order of appending, so after A, B and C with C erased this gives B.
    for (auto it = record->entities.rbegin(); it != record->entities.rend(); ++it)
        if (Get(*it))
            return *it;
    return 0;
}

Extents Database::EntityExtents(const Entity& entity, int depth) const
{
    Extents box;
    if (auto* insert = dynamic_cast<const Insert*>(&entity)) {
        const Handle block = FindBlock(insert->block);
        auto* record = GetAs<BlockRecord>(block);
        // A reference to a missing block, to model space or nested too deeply counts as its
        // insertion point. The depth limit also ends the recursion when a block contains itself.
        if (!record || block == m_modelSpace || depth > kMaxBlockNesting) {
            box.Add(insert->position);
            return box;
        }
        const Matrix4 m = insert->BlockTransform(record->base);
        ForEachEntity(block, [&](const Entity& inner) {
            const Extents part = EntityExtents(inner, depth + 1);
            if (part.IsEmpty())
                return;
            // All four corners are transformed, since a rotation can put the outermost points
            // anywhere. A unit square turned 45 degrees about its corner at the origin spans
            // -0.707 to 0.707 in x; its min and max corners alone would give zero width.
            for (double x : { part.min.x, part.max.x })
                for (double y : { part.min.y, part.max.y })
                    box.Add(m.Apply({ x, y, 0.0 }));
        });
        if (box.IsEmpty())
            box.Add(insert->position);
        return box;
    }
    entity.AddExtents(box);
    return box;
}

Extents Database::UpdateExtents()
{
    Extents box;
    ForEachEntity(m_modelSpace, [&](const Entity& e) { box.AddBox(EntityExtents(e)); });
    HeaderVars& header = HeaderForWrite();
    // An empty drawing stores the origin for both corners. The box returned stays empty, so the
    // caller can still tell the difference.
    header.extmin = box.IsEmpty() ? Point3 {} : box.min;
    header.extmax = box.IsEmpty() ? Point3 {} : box.max;
    return box;
}

Handle Database::GetOrCreateExtensionDictionary(Handle object)
{
    const Object* existing = Get(object);
    if (!existing)
        return 0;
    // The handle may name a dictionary erased since, so it is looked up as well; a new one then
    // takes its place.
    if (existing->extDictionary && Get(existing->extDictionary))
        return existing->extDictionary;
    const Handle dictionary = AddObject(std::make_unique<Dictionary>(), object);
    OpenForWrite(object)->extDictionary = dictionary;
    return dictionary;
}

Handle Database::SetXrecord(Handle dictionary, const std::string& key, DataList data)
{
    auto* dict = GetAs<Dictionary>(dictionary);
    if (!dict || key.empty())
        return 0;
    // A key that is already used gets a new record with a new handle; the old one is erased rather
    // than overwritten, so handles kept from before stop resolving.
    if (auto it = dict->entries.find(key); it != dict->entries.end())
        Erase(it->second);
    auto record = std::make_unique<Xrecord>();
    record->data = std::move(data);
    const Handle handle = AddObject(std::move(record), dictionary);
    // The dictionary is opened for writing only now, after the checks, so its old entries are
    // remembered before this one changes.
    OpenAs<Dictionary>(dictionary)->entries[key] = handle;
    return handle;
}

const Xrecord* Database::FindXrecord(Handle dictionary, std::string_view key) const
{
    auto* dict = GetAs<Dictionary>(dictionary);
    if (!dict)
        return nullptr;
    auto it = dict->entries.find(std::string(key));
    // An entry that is erased or is not an Xrecord gives null, just like a missing key.
    return it == dict->entries.end() ? nullptr : GetAs<Xrecord>(it->second);
}

} // namespace cad

namespace cad {

void Database::Swap(Database& other) noexcept
{
    std::swap(m_objects, other.m_objects);
    std::swap(m_tables, other.m_tables);
    // The index moves together with the records whose names point to it, so those bindings stay
    // right without reindexing.
    std::swap(m_names, other.m_names);
    std::swap(m_modelSpace, other.m_modelSpace);
    std::swap(m_paperSpace, other.m_paperSpace);
    std::swap(m_namedObjects, other.m_namedObjects);
    std::swap(m_nextHandle, other.m_nextHandle);
    std::swap(m_header, other.m_header);
    std::swap(m_undo, other.m_undo);
    std::swap(m_stepDepth, other.m_stepDepth);
    // Both drawings go past every revision either has handed out: 10 and 25 both become 26, then
    // 27 as the journals restart. An index built on either one before the swap therefore has to be
    // rebuilt.
    m_revision = other.m_revision = std::max(m_revision, other.m_revision) + 1;
    RestartJournal();
    other.RestartJournal();
}

// Empties the drawing for a reader to fill. Until EndRead or Init has run there is no model space
// and no default record. The revision is not reset, so older indexes notice the change.
void Database::BeginRead()
{
    RestartJournal();
    m_objects.clear();
    for (auto& table : m_tables)
        table.clear();
    m_names->Clear();
    // The steps hold clones of the objects just dropped, so they cannot be undone into the new
    // drawing.
    m_undo.clear();
    m_stepDepth = 0;
    m_header = HeaderVars();
    m_nextHandle = 0x20;
    m_modelSpace = m_paperSpace = m_namedObjects = 0;
}

void Database::EndRead(Handle namedObjects)
{
    // Starting at 0x1F makes an empty drawing deal 0x20 next; with 0x4A as the largest, the next
    // is 0x4B. This must be settled before the defaults below are added, as they take new handles.
    Handle largest = 0x1F;
    for (const auto& [handle, object] : m_objects)
        largest = std::max(largest, handle);
    m_nextHandle = largest + 1;
    // Keeps a record that was read and makes one only where the name is missing, so the drawing
    // ends up with the same named defaults as after Init.
    auto ensure = [&](TableKind kind, const char* name, auto make) {
        if (Handle h = FindRecord(kind, name))
            return h;
        auto record = make();
        record->name = name;
        return AddRecord(kind, std::move(record));
    };
    ensure(TableKind::Linetype, "ByBlock", [] { return std::make_unique<LinetypeRecord>(); });
    ensure(TableKind::Linetype, "ByLayer", [] { return std::make_unique<LinetypeRecord>(); });
    ensure(TableKind::Linetype, "Continuous", [] { return std::make_unique<LinetypeRecord>(); });
    ensure(TableKind::Layer, "0", [] { return std::make_unique<LayerRecord>(); });
    ensure(TableKind::TextStyle, "Standard", [] { return std::make_unique<TextStyleRecord>(); });
    ensure(TableKind::DimStyle, "Standard", [] { return std::make_unique<DimStyleRecord>(); });
    m_modelSpace = ensure(TableKind::Block, "*Model_Space", [] { return std::make_unique<BlockRecord>(); });
    m_paperSpace = ensure(TableKind::Block, "*Paper_Space", [] { return std::make_unique<BlockRecord>(); });
    // A handle that is missing, erased or not a dictionary is replaced by a new, empty dictionary.
    if (!GetAs<Dictionary>(namedObjects))
        namedObjects = AddObject(std::make_unique<Dictionary>(), 0);
    m_namedObjects = namedObjects;
    // Entities name their block by owner; a block lists only entities it owns.
    for (Handle block : m_tables[static_cast<int>(TableKind::Block)]) {
        auto* record = static_cast<BlockRecord*>(m_objects[block].get());
        // An entity listed by two blocks stays only in the one it names as owner.
        std::erase_if(record->entities, [&](Handle h) {
            auto it = m_objects.find(h);
            return it == m_objects.end() || !it->second->IsEntity() || it->second->owner != block;
        });
    }
    for (auto& [handle, object] : m_objects)
        if (object->extDictionary && !GetAs<Dictionary>(object->extDictionary))
            object->extDictionary = 0;
}

} // namespace cad
