// The index of model space by bounding box: a GEOS STR tree of the drawing as it was built, and
// beside it the boxes of the entities made or changed since, so that a command drawing label
// after label between its searches does not rebuild the tree each time.
#pragma once

#include "cadhost/editor/geos_support.h"
#include "cadhost/sdk/cad_editor.h"

#include <unordered_set>

namespace cad {

class Editor::SpatialIndex {
public:
    explicit SpatialIndex(const Database& db);
    ~SpatialIndex();
    std::uint64_t Revision() const { return m_revision; }
    // Entities whose box meets the given one, in drawing order.
    std::vector<Handle> Query(const Extents& box) const;
    // Takes in the changes since the index's revision; false when the tree must be rebuilt (the
    // record of changes is gone, a block or a style changed, or too much changed).
    bool Update(const Database& db);

private:
    GEOSSTRtree* m_tree = nullptr;
    std::vector<GEOSGeometry*> m_boxes;
    std::unordered_map<Handle, std::size_t> m_order;
    std::size_t m_treeCount = 0;
    std::size_t m_nextOrder = 0;
    std::unordered_map<Handle, Extents> m_changed; // live boxes of entities made or changed since
    std::unordered_set<Handle> m_stale;            // tree entries that no longer hold
    std::uint64_t m_revision = 0;
};

} // namespace cad
