// Side databases inserted as blocks, entities copied between drawings, block references exploded.
#include "cadhost/sdk/cad_drawing.h"

namespace cad {

namespace {

// Copies a table record that names would otherwise dangle in the target.
void CopyRecordIfMissing(Database& target, const Database& source, TableKind kind, const std::string& name)
{
    // The target's own record wins: a layer named "WALLS" already there keeps its properties, and
    // the source's is not merged into it.
    if (name.empty() || target.FindRecord(kind, name))
        return;
    auto* record = source.FindRecordAs<SymbolRecord>(kind, name);
    if (!record)
        return;
    std::unique_ptr<Object> copy = record->Clone();
    // Handle 0 makes AddObject deal a fresh one; a source handle has no meaning in the target.
    copy->handle = 0;
    copy->extDictionary = 0;
    target.AddRecord(kind, std::unique_ptr<SymbolRecord>(static_cast<SymbolRecord*>(copy.release())));
}

// Brings over the records an entity refers to by name, one type at a time, and for a block
// reference the whole block definition. Names the source cannot resolve are passed over.
void CopyNamesOf(Database& target, const Database& source, const Entity& entity)
{
    CopyRecordIfMissing(target, source, TableKind::Layer, entity.layer);
    if (auto* layer = source.FindLayer(entity.layer))
        CopyRecordIfMissing(target, source, TableKind::Linetype, layer->linetype);
    CopyRecordIfMissing(target, source, TableKind::Linetype, entity.linetype);
    if (auto* text = dynamic_cast<const Text*>(&entity))
        CopyRecordIfMissing(target, source, TableKind::TextStyle, text->style);
    else if (auto* mtext = dynamic_cast<const MText*>(&entity))
        CopyRecordIfMissing(target, source, TableKind::TextStyle, mtext->style);
    else if (auto* dimension = dynamic_cast<const Dimension*>(&entity)) {
        CopyRecordIfMissing(target, source, TableKind::DimStyle, dimension->style);
        // The dimension style itself names a text style, so that one has to come along too.
        if (auto* style = source.FindRecordAs<DimStyleRecord>(TableKind::DimStyle, dimension->style))
            CopyRecordIfMissing(target, source, TableKind::TextStyle, style->dimtxsty);
    } else if (auto* insert = dynamic_cast<const Insert*>(&entity)) {
        const Handle block = source.FindBlock(insert->block);
        if (block && !target.FindBlock(insert->block))
            if (auto* record = source.GetAs<BlockRecord>(block)) {
                auto copy = std::make_unique<BlockRecord>();
                copy->name = record->name;
                copy->base = record->base;
                // The record is added before its entities are copied. A reference inside the block
                // that leads back to the same name then finds it in the target, and the recursion
                // with CopyEntity ends.
                const Handle newBlock = target.AddRecord(TableKind::Block, std::move(copy));
                source.ForEachEntity(block, [&](const Entity& inner) {
                    CopyEntity(target, newBlock, source, inner, Matrix4());
                });
            }
    }
}

} // namespace

// Clones the entity into the given block and returns the new handle, or 0 if the block cannot take
// it. Source and target may be the same drawing, as in ExplodeInsert.
Handle CopyEntity(Database& target, Handle block, const Database& source, const Entity& entity, const Matrix4& m)
{
    CopyNamesOf(target, source, entity);
    std::unique_ptr<Object> copy = entity.Clone();
    auto* copied = static_cast<Entity*>(copy.get());
    copied->handle = 0;
    copied->extDictionary = 0;
    copied->erased = false;
    if (!(m == Matrix4()))
        copied->Transform(m);
    copy.release();
    const Handle handle = target.AppendEntity(std::unique_ptr<Entity>(copied), block);
    if (!handle)
        return 0;
    // Extension data is rebuilt under new handles rather than shared. Only Xrecords directly in
    // the dictionary are carried over; entries of other types are left behind.
    if (auto* dictionary = source.GetAs<Dictionary>(entity.extDictionary)) {
        const Handle newDictionary = target.GetOrCreateExtensionDictionary(handle);
        for (const auto& [key, record] : dictionary->entries)
            if (auto* xrecord = source.GetAs<Xrecord>(record))
                target.SetXrecord(newDictionary, key, xrecord->data);
    }
    return handle;
}

Handle InsertDatabaseAsBlock(Database& db, const Database& source, const std::string& name)
{
    if (name.empty())
        return 0;
    Handle block = db.FindBlock(name);
    if (block == db.ModelSpace() || block == db.PaperSpace())
        return 0;
    // Redefining a block erases its entities but keeps the record and its handle, so references to
    // the name now show the new content.
    if (block) {
        for (Handle h : db.Entities(block))
            db.Erase(h);
    } else {
        auto record = std::make_unique<BlockRecord>();
        record->name = name;
        block = db.AddRecord(TableKind::Block, std::move(record));
    }
    source.ForEachEntity(source.ModelSpace(),
        [&](const Entity& entity) { CopyEntity(db, block, source, entity, Matrix4()); });
    return block;
}

// Goes one level deep: a nested reference is copied as a reference with the combined transform.
// The exploded reference itself is left in the drawing, and the handles returned are those of the
// new entities.
std::vector<Handle> ExplodeInsert(Database& db, Handle insertHandle)
{
    std::vector<Handle> made;
    auto* insert = db.GetAs<Insert>(insertHandle);
    if (!insert)
        return made;
    const Handle block = db.FindBlock(insert->block);
    auto* record = db.GetAs<BlockRecord>(block);
    if (!record || block == db.ModelSpace())
        return made;
    const Matrix4 m = insert->BlockTransform(record->base);
    const Handle owner = insert->owner;
    // Entities gives a copy of the list, so appending to the owner cannot disturb this loop, even
    // if the owner is the block being read.
    for (Handle h : db.Entities(block))
        if (auto* entity = db.GetAs<Entity>(h))
            if (Handle copy = CopyEntity(db, owner, db, *entity, m))
                made.push_back(copy);
    return made;
}

} // namespace cad
