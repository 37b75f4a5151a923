// The bounding-box index of model space.
#include "cadhost/editor/spatial_index.h"

#include <algorithm>

namespace cad {

// Answers which model space entities have a box that meets a given one. The constructor fills a
// GEOS tree, Update records later changes beside it, and Query merges the two and sorts by the
// numbers in m_order. Editor::Index decides between reusing, updating and rebuilding, so callers
// should fetch the index through it before querying. The tree stores each handle in place of an
// item pointer.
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
        // The tree does not own the envelopes, so they are kept here until the destructor frees
        // them.
        m_boxes.push_back(envelope);
        m_order[entity.handle] = order++;
        GEOSSTRtree_insert_r(Geos(), m_tree, envelope, reinterpret_cast<void*>(static_cast<std::uintptr_t>(entity.handle)));
    });
    m_treeCount = order;
    m_nextOrder = order;
}

// A false result can leave the index half updated, so it must then be thrown away, as Index()
// does. The limit on changed boxes grows with the tree: 4000 entries allow 2024.
bool Editor::SpatialIndex::Update(const Database& db)
{
    std::vector<Handle> changes;
    if (!db.ChangesSince(m_revision, changes))
        return false;
    for (Handle h : changes) {
        const Object* object = db.Get(h);
        if (!object) { // erased
            m_changed.erase(h);
            m_stale.insert(h);
            continue;
        }
        if (const auto* entity = dynamic_cast<const Entity*>(object)) {
            if (entity->owner != db.ModelSpace())
                return false; // a block's entity: its references change shape
            // The tree entry still has the old box, so it is hidden and the current box is kept in
            // m_changed. An entity already known keeps its place in the order; a new one goes
            // last.
            m_stale.insert(h);
            if (!m_order.contains(h))
                m_order[h] = m_nextOrder++;
            m_changed[h] = db.EntityExtents(*entity);
            continue;
        }
        const ObjectType type = object->Type();
        const bool harmless = type == ObjectType::Dictionary || type == ObjectType::Xrecord || type == ObjectType::Layer
            || type == ObjectType::Linetype || h == db.ModelSpace() || h == db.PaperSpace();
        if (!harmless)
            return false;
    }
    m_revision = db.Revision();
    // Past this the search through the changed boxes costs more than a new tree.
    return m_changed.size() <= 1024 + m_treeCount / 4;
}

Editor::SpatialIndex::~SpatialIndex()
{
    // The tree refers to the envelopes, so it goes first.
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
    // An STR tree takes no more insertions once it has been queried, which is why changes are held
    // outside it.
    GEOSSTRtree_query_r(
        Geos(), m_tree, query.get(),
        [](void* item, void* data) {
            static_cast<std::vector<Handle>*>(data)->push_back(static_cast<Handle>(reinterpret_cast<std::uintptr_t>(item)));
        },
        &found);
    if (!m_stale.empty())
        std::erase_if(found, [&](Handle h) { return m_stale.contains(h); });
    // The boxes of the tree are widened a hair (MakeBox); so are these.
    const double pad = 1e-9;
    for (const auto& [h, b] : m_changed)
        if (!b.IsEmpty() && b.min.x - pad <= box.max.x && box.min.x <= b.max.x + pad && b.min.y - pad <= box.max.y
            && box.min.y <= b.max.y + pad)
            found.push_back(h);
    // Each handle found was numbered by the constructor or by Update, so at() finds it. Changed
    // handles are also stale, so none appears twice.
    std::sort(found.begin(), found.end(), [&](Handle a, Handle b) { return m_order.at(a) < m_order.at(b); });
    return found;
}

Editor::SpatialIndex& Editor::Index()
{
    if (!m_index || (m_index->Revision() != m_db->Revision() && !m_index->Update(*m_db)))
        m_index = std::make_unique<SpatialIndex>(*m_db);
    return *m_index;
}

} // namespace cad
