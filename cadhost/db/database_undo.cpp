// Undo steps of the drawing database: each keeps the objects as they were before the step.
#include "cadhost/db/undo_step.h"

namespace cad {

void Database::BeginUndoStep()
{
    // Steps nest by counting, and everything inside the outermost pair becomes one step.
    if (m_stepDepth++ > 0)
        return;
    auto step = std::make_unique<UndoStepData>();
    step->header = m_header;
    m_undo.push_back(std::move(step));
}

void Database::EndUndoStep()
{
    if (m_stepDepth == 0)
        return;
    if (--m_stepDepth == 0 && !m_undo.empty() && m_undo.back()->entries.empty()
        && m_undo.back()->header == m_header)
        m_undo.pop_back(); // nothing changed: no step to undo
}

void Database::Remember(Handle handle)
{
    if (m_stepDepth == 0 || m_undo.empty())
        return;
    UndoStepData& step = *m_undo.back();
    // Only the first touch within a step counts, since a later clone would hold a half-changed
    // state. An object made and then edited in one step keeps its null entry, so undo removes it.
    if (!step.seen.insert(handle).second)
        return;
    auto it = m_objects.find(handle);
    step.entries.push_back({ handle, it == m_objects.end() ? nullptr : it->second->Clone() });
}

// Header changes are neither journalled nor remembered here; undo relies on the copy BeginUndoStep
// took.
HeaderVars& Database::HeaderForWrite() { return m_header; }

bool Database::UndoStep()
{
    // Any open step is closed first. If it changed nothing it is dropped, and the step before it
    // is undone.
    while (m_stepDepth > 0)
        EndUndoStep();
    if (m_undo.empty())
        return false;
    std::unique_ptr<UndoStepData> step = std::move(m_undo.back());
    m_undo.pop_back();
    for (auto it = step->entries.rbegin(); it != step->entries.rend(); ++it) {
        if (it->before)
            m_objects[it->handle] = std::move(it->before);
        else
            m_objects.erase(it->handle);
    }
    m_header = step->header;
    // The objects were put back without journal entries, so dependent indexes must be rebuilt.
    RestartJournal();
    PurgeDangling();
    ReindexNames();
    return true;
}

// A step still open is not counted: three on the stack with one open gives 2.
std::size_t Database::UndoStepCount() const { return m_undo.size() - (m_stepDepth > 0 ? 1 : 0); }

void Database::ClearUndo()
{
    m_undo.clear();
    m_stepDepth = 0;
}

// Undoing the making of an object leaves its handle in the lists that named it.
void Database::PurgeDangling()
{
    // Tests the map rather than Get, so erased objects stay in the lists and show again if an
    // earlier step is undone.
    auto gone = [&](Handle h) { return !m_objects.contains(h); };
    for (auto& table : m_tables)
        std::erase_if(table, gone);
    for (auto& [handle, object] : m_objects) {
        if (auto* block = dynamic_cast<BlockRecord*>(object.get()))
            std::erase_if(block->entities, gone);
        else if (auto* dict = dynamic_cast<Dictionary*>(object.get()))
            std::erase_if(dict->entries, [&](const auto& entry) { return gone(entry.second); });
        if (object->extDictionary && gone(object->extDictionary))
            object->extDictionary = 0;
    }
}

} // namespace cad
