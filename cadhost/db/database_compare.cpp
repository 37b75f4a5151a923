// Comparing two drawings object by object: what a saved and reopened drawing must keep.
#include "cadhost/sdk/cad_database.h"

#include <cstdio>

namespace cad {

namespace {

// Upper-case hexadecimal without a prefix: 0x2A gives "2A". The cast matches the format, and the
// longest result of 16 digits fits the buffer.
std::string HandleText(Handle h)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(h));
    return buffer;
}

} // namespace

// Returns an empty string when the drawings match, otherwise a message about the first difference
// found. Handles must match as well as content.
std::string Database::Compare(const Database& other) const
{
    if (!(m_header == other.m_header))
        return "header variables differ";
    if (m_modelSpace != other.m_modelSpace || m_paperSpace != other.m_paperSpace
        || m_namedObjects != other.m_namedObjects)
        return "model space, paper space or the named-object dictionary differ";
    // The names stand in the order of the table numbers used by the loop and must be kept in step
    // with them.
    static const char* tableNames[] = { "layer", "line type", "text style", "dimension style", "block" };
    for (int t = 0; t < 5; ++t) {
        std::vector<Handle> mine, theirs;
        for (Handle h : m_tables[t])
            if (Get(h))
                mine.push_back(h);
        for (Handle h : other.m_tables[t])
            if (other.Get(h))
                theirs.push_back(h);
        // Erased records are left out on both sides, but order counts: the same layers listed in
        // another order are a difference.
        if (mine != theirs)
            return std::string(tableNames[t]) + " table differs";
    }
    std::size_t count = 0;
    for (const auto& [handle, object] : m_objects) {
        if (object->erased)
            continue;
        ++count;
        const Object* theirs = other.Get(handle);
        if (!theirs)
            return std::string(TypeName(object->Type())) + " " + HandleText(handle) + " is missing";
        // Blocks are compared field by field so that their lists go through Entities, which leaves
        // out erased handles that only one side may still carry.
        if (auto* block = dynamic_cast<const BlockRecord*>(object.get())) {
            auto* theirBlock = dynamic_cast<const BlockRecord*>(theirs);
            if (!theirBlock || block->name != theirBlock->name || !(block->base == theirBlock->base)
                || block->owner != theirBlock->owner || block->extDictionary != theirBlock->extDictionary
                || Entities(handle) != other.Entities(handle))
                return "block " + block->name + " differs";
        } else if (!object->Equals(*theirs)) {
            return std::string(TypeName(object->Type())) + " " + HandleText(handle) + " differs";
        }
    }
    std::size_t otherCount = 0;
    other.ForEachObject([&](const Object&) { ++otherCount; });
    // The loop above finds what the other drawing lacks, not what it has in addition. With 10
    // objects here, all matched, and 11 there, only the counts show it.
    if (count != otherCount)
        return "the other drawing holds " + std::to_string(otherCount) + " objects, this one "
            + std::to_string(count);
    return "";
}

} // namespace cad
