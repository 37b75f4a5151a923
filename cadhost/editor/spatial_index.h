// The index of model space by bounding box (a GEOS STR tree), rebuilt when the drawing changes.
#pragma once

#include "cadhost/editor/geos_support.h"
#include "cadhost/sdk/cad_editor.h"

namespace cad {

class Editor::SpatialIndex {
public:
    explicit SpatialIndex(const Database& db);
    ~SpatialIndex();
    std::uint64_t Revision() const { return m_revision; }
    // Entities whose box meets the given one, in drawing order.
    std::vector<Handle> Query(const Extents& box) const;

private:
    GEOSSTRtree* m_tree = nullptr;
    std::vector<GEOSGeometry*> m_boxes;
    std::unordered_map<Handle, std::size_t> m_order;
    std::uint64_t m_revision = 0;
};

} // namespace cad
