// A drawing database: symbol tables, blocks with their entities, dictionaries and xrecords,
// header variables and undo steps. No toolkit; the editor and the window work on it.
#pragma once

#include "cadhost/sdk/cad_objects.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cad {

enum class TableKind { Layer, Linetype, TextStyle, DimStyle, Block };

// The header variables the host and its plug-ins use.
struct HeaderVars {
    double ltscale = 1.0;
    int pdmode = 0;
    double pdsize = 0.0;
    int osmode = 0; // running object snaps, a bit set (1 end, 2 mid, 4 centre, 8 node, …)
    std::string clayer = "0";
    std::string textstyle = "Standard";
    std::string dimstyle = "Standard";
    Point3 extmin;
    Point3 extmax;
    bool operator==(const HeaderVars&) const = default;
};

// How deep references inside blocks are followed when a drawing is drawn or measured: a
// reference nested deeper counts as its insertion point.
inline constexpr int kMaxBlockNesting = 8;
// The most entities the references of one block (or of model or paper space) may stand for:
// a drawing beyond it is refused, so that a small file cannot keep the host drawing for minutes.
inline constexpr std::uint64_t kMaxBlockExpansion = 1000000;

// Names of table records compare without regard to letter case.
bool SameName(std::string_view a, std::string_view b);

class Database {
public:
    // A new drawing: layer "0", line types ByBlock, ByLayer and Continuous, text style and
    // dimension style "Standard", model and paper space, the named-object dictionary.
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // ---- objects
    const Object* Get(Handle handle) const; // null when there is none or it is erased
    template <class T>
    const T* GetAs(Handle handle) const { return dynamic_cast<const T*>(Get(handle)); }
    // Opens an object for change; the undo step in progress keeps its state before the change.
    Object* OpenForWrite(Handle handle);
    template <class T>
    T* OpenAs(Handle handle) { return dynamic_cast<T*>(OpenForWrite(handle)); }
    // Gives the object a new handle (unless it carries a free one) and owner, and keeps it.
    Handle AddObject(std::unique_ptr<Object> object, Handle owner);
    // Erased objects stay (undo brings them back) but are skipped everywhere.
    bool Erase(Handle handle);
    Handle NextHandle() const { return m_nextHandle; }
    // Counts changes: any object opened for write, added or erased, any undo (indexes rebuild
    // when it moves).
    std::uint64_t Revision() const { return m_revision; }
    // The handles opened for write, added or erased after a revision, in order (a handle may
    // come more than once); false when the record of changes does not reach back that far (the
    // drawing was read, cleared, swapped or undone since), so that an index must be rebuilt.
    bool ChangesSince(std::uint64_t revision, std::vector<Handle>& handles) const;
    void SetNextHandle(Handle next);
    // Every live object, in no particular order.
    void ForEachObject(const std::function<void(const Object&)>& f) const;

    // ---- tables
    const std::vector<Handle>& Table(TableKind kind) const;
    Handle FindRecord(TableKind kind, std::string_view name) const;
    template <class T>
    const T* FindRecordAs(TableKind kind, std::string_view name) const { return GetAs<T>(FindRecord(kind, name)); }
    // Adds a record; refused (0) when the name is empty or taken.
    Handle AddRecord(TableKind kind, std::unique_ptr<SymbolRecord> record);
    const LayerRecord* FindLayer(std::string_view name) const { return FindRecordAs<LayerRecord>(TableKind::Layer, name); }

    // ---- blocks and entities
    Handle ModelSpace() const { return m_modelSpace; }
    Handle PaperSpace() const { return m_paperSpace; }
    Handle FindBlock(std::string_view name) const { return FindRecord(TableKind::Block, name); }
    // Appends to a block (model space by default); 0 when the block does not exist.
    Handle AppendEntity(std::unique_ptr<Entity> entity, Handle block = 0);
    // The live entities of a block, in drawing order.
    std::vector<Handle> Entities(Handle block = 0) const;
    void ForEachEntity(Handle block, const std::function<void(const Entity&)>& f) const;
    // The last live entity of model space (0 when empty).
    Handle LastEntity() const;
    // Extents of one entity, block references through their block's entities.
    Extents EntityExtents(const Entity& entity) const { return EntityExtents(entity, 0); }
    // Extents of model space; EXTMIN/EXTMAX are set from them (0,0 to 0,0 when empty).
    Extents UpdateExtents();

    // ---- extension dictionaries and xrecords
    Handle NamedObjects() const { return m_namedObjects; }
    Handle GetOrCreateExtensionDictionary(Handle object);
    // Stores data under key in a dictionary, replacing a record of that key.
    Handle SetXrecord(Handle dictionary, const std::string& key, DataList data);
    const Xrecord* FindXrecord(Handle dictionary, std::string_view key) const;

    // ---- header
    const HeaderVars& Header() const { return m_header; }
    HeaderVars& HeaderForWrite();

    // ---- undo: a step holds what changed between its begin and end; Undo puts it back.
    void BeginUndoStep();
    void EndUndoStep();
    bool InUndoStep() const { return m_stepDepth > 0; }
    // Undoes the last closed step (closing an open one first); false when there is none.
    bool UndoStep();
    std::size_t UndoStepCount() const;
    void ClearUndo();

    // ---- whole drawings
    // Empties the drawing back to the state of a new one.
    void Clear();
    void Swap(Database& other) noexcept;
    // For readers: BeginRead leaves the drawing without any object; EndRead finds model space,
    // paper space and the named-object dictionary, adds whatever a drawing needs and is missing,
    // and sets the next handle past the largest one.
    void BeginRead();
    void EndRead(Handle namedObjects);
    // Every table record, block, entity, dictionary, xrecord and header value equal; "" when
    // equal, else a description of the first difference.
    std::string Compare(const Database& other) const;

private:
    struct UndoEntry;
    struct UndoStepData;
    void Init();
    Extents EntityExtents(const Entity& entity, int depth) const;
    void Remember(Handle handle);
    void PurgeDangling();
    std::vector<Handle>& TableForWrite(TableKind kind);
    // Makes the index of names anew from the tables (after an undo put back older records).
    void ReindexNames();

    std::unordered_map<Handle, std::unique_ptr<Object>> m_objects;
    std::vector<Handle> m_tables[5];
    // The live records of each table by name; their names tell it when they change.
    std::unique_ptr<NameIndex> m_names;
    Handle m_modelSpace = 0;
    Handle m_paperSpace = 0;
    Handle m_namedObjects = 0;
    Handle m_nextHandle = 0x20;
    std::uint64_t m_revision = 0;
    // (revision after the change, handle) of every change since m_journalFloor.
    std::vector<std::pair<std::uint64_t, Handle>> m_journal;
    std::uint64_t m_journalFloor = 0;
    void Journal(Handle handle);
    void RestartJournal();
    HeaderVars m_header;
    std::vector<std::unique_ptr<UndoStepData>> m_undo;
    int m_stepDepth = 0;
};

// Makes a new entity of the type a drawing file names ("LINE"); null for unknown types.
std::unique_ptr<Entity> MakeEntity(ObjectType type);

} // namespace cad
