// Digests of the parts' records as the server holds them, and the changes no save stores.
#include "collab/server_records.h"

#include "model/tower/tower.h"

#include <algorithm>
#include <unordered_map>

namespace {

uint64_t Digest(const char* bytes, size_t size)
{
    // The multiplication wraps modulo 2^64, as the hash intends. An empty record yields this
    // starting value.
    uint64_t h = 14695981039346656037ull; // FNV-1a
    for (size_t i = 0; i < size; ++i) {
        // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed and
        // would disturb the upper bits.
        h ^= static_cast<unsigned char>(bytes[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// The digest kept for the handle, or null.
const uint64_t* Find(const CCollabClient::RecordDigests& digests, uint32_t handle)
{
    // Needs the digests in ascending handle order. The pointer returned points into that list and
    // holds only while the list is unchanged.
    auto it = std::lower_bound(digests.begin(), digests.end(), handle,
                               [](const auto& entry, uint32_t h) { return entry.first < h; });
    return it != digests.end() && it->first == handle ? &it->second : nullptr;
}

bool Holds(const HandleSet& set, uint32_t handle) { return std::binary_search(set.begin(), set.end(), handle); }

} // namespace

CCollabClient::RecordDigests DigestRecords(CTower& tower)
{
    ImageLayout whole;
    whole.allSections = true;
    CCollabClient::RecordDigests out;
    EachRecord(tower, whole, [&](uint32_t handle, const char* bytes, size_t size) {
        out.emplace_back(handle, Digest(bytes, size));
    });
    // Find and the ascending lists built from this result depend on this order.
    std::sort(out.begin(), out.end());
    return out;
}

// Call this before the tower is altered and Commit afterwards. It notes the parts that still match
// the server's digests; a part without a digest there is not noted.
void CServerRecordsKeeper::NoteBeforeChange()
{
    m_noted = true;
    m_unchanged.clear();
    const CCollabClient::RecordDigests& known = m_client.ServerRecords();
    for (const auto& [handle, digest] : DigestRecords(m_tower)) {
        const uint64_t* had = Find(known, handle);
        if (had && *had == digest)
            m_unchanged.push_back(handle); // ascending, as the digests are
    }
}

void CServerRecordsKeeper::Commit(const HandleSet& fromServer)
{
    const CCollabClient::RecordDigests& known = m_client.ServerRecords();
    CCollabClient::RecordDigests kept;
    HandleSet changed;
    for (const auto& [handle, digest] : DigestRecords(m_tower)) {
        const uint64_t* had = Find(known, handle);
        // Without a note taken before, nothing but fromServer changed: a part is as the server
        // had it when its digest is the one kept.
        const bool unchanged = m_noted ? Holds(m_unchanged, handle) : had && *had == digest;
        // A part noted as unchanged takes its present digest as the new baseline, even if its
        // record has altered since the note.
        if (Holds(fromServer, handle) || unchanged) {
            kept.emplace_back(handle, digest);
        } else if (had) {
            // The server's digest stays, so the part goes on differing from it. With 5 kept and 9
            // now, 5 remains and the handle is listed as changed. A part with no kept digest that
            // did not come from the server enters neither list.
            kept.emplace_back(handle, *had);
            changed.push_back(handle);
        }
    }
    m_client.SetServerRecords(std::move(kept), std::move(changed));
}

HandleSet UnsentChanges(CCollabClient& client, CTower& tower)
{
    const HandleSet held = HandlesMeeting(tower, 0xFFFFFFFFu, UploadSelectMask(client.UserNo()));
    HandleSet unsent;
    // Handles that no longer resolve to a part in the tower are dropped.
    for (uint32_t handle : client.ChangedHere())
        if (!Holds(held, handle) && tower.FromHandle(handle))
            unsent.push_back(handle);
    return unsent;
}

HandleSet NewBoltsOnlyOthersHold(CCollabClient& client, CTower& tower)
{
    const uint32_t select = UploadSelectMask(client.UserNo());
    // Each referenced bolt: whether a reference the save sends holds it.
    std::unordered_map<const CLsPart*, bool> sentRef;
    auto note = [&](const CLsRefList* refs, auto maskOfPlace) {
        if (!refs)
            return;
        for (const CLsRef& r : *refs)
            if (r.pLs)
                sentRef[r.pLs] = sentRef[r.pLs] || (maskOfPlace(r.posFlag) & select) != 0;
    };
    auto angle = [&](CJgPart& a) {
        note(a.lsRefList, [&](uint16_t place) {
            // An angle has separate permissions for its two ends; any other place uses the part's
            // own.
            return place == LS_REF_START ? a.startPermission : place == LS_REF_END ? a.endPermission : a.permission;
        });
    };
    for (CJgPart& a : tower.Jg)
        angle(a);
    for (CGroupJgPart& a : tower.GroupJg)
        angle(a);
    for (CPlankPart& p : tower.Plank)
        note(p.lsRefList, [&](uint16_t) { return p.permission; });
    HandleSet out;
    for (CLsPart& bolt : tower.Ls) {
        // A bolt that nothing references has no entry and is not reported.
        auto it = sentRef.find(&bolt);
        if ((bolt.permission & select) != 0 && it != sentRef.end() && !it->second &&
            !Find(client.ServerRecords(), bolt.handle))
            out.push_back(bolt.handle);
    }
    // The bolts come in tower order, whereas Holds searches a set by ascending handle.
    std::sort(out.begin(), out.end());
    return out;
}
