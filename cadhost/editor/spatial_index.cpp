// The bounding-box index of model space.
#include "cadhost/editor/spatial_index.h"

#include <algorithm>

namespace cad {

Editor::SpatialIndex::SpatialIndex(const Database& db)
    : m_tree(GEOSSTRtree_create_r(Geos(), 10))
    , m_revision(db.Revision())
{
    std::size_t order = 0;
    db.ForEachEntity(db.ModelSpace(), [&](const Entity& entity) {
        Extents box = db.EntityExtents(entity);
        if (box.IsEmpty())
            return;
        GEOSGeometry* envelope = MakeBox(box).release();
        if (!envelope)
            return;
        m_boxes.push_back(envelope);
        m_order[entity.handle] = order++;
        GEOSSTRtree_insert_r(Geos(), m_tree, envelope, reinterpret_cast<void*>(static_cast<std::uintptr_t>(entity.handle)));
    });
}

Editor::SpatialIndex::~SpatialIndex()
{
    GEOSSTRtree_destroy_r(Geos(), m_tree);
    for (GEOSGeometry* g : m_boxes)
        GEOSGeom_destroy_r(Geos(), g);
}

std::vector<Handle> Editor::SpatialIndex::Query(const Extents& box) const
{
    std::vector<Handle> found;
    if (box.IsEmpty())
        return found;
    GeomPtr query = MakeBox(box);
    GEOSSTRtree_query_r(
        Geos(), m_tree, query.get(),
        [](void* item, void* data) {
            static_cast<std::vector<Handle>*>(data)->push_back(static_cast<Handle>(reinterpret_cast<std::uintptr_t>(item)));
        },
        &found);
    std::sort(found.begin(), found.end(), [&](Handle a, Handle b) { return m_order.at(a) < m_order.at(b); });
    return found;
}

Editor::SpatialIndex& Editor::Index()
{
    if (!m_index || m_index->Revision() != m_db->Revision())
        m_index = std::make_unique<SpatialIndex>(*m_db);
    return *m_index;
}

} // namespace cad
