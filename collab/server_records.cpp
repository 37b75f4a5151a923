// Digests of the parts' records as the server holds them, and the changes no save stores.
#include "collab/server_records.h"

#include "model/tower/tower.h"

#include <algorithm>

namespace {

uint64_t Digest(const std::string& bytes)
{
    uint64_t h = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

CCollabClient::RecordDigests DigestRecords(CTower& tower)
{
    ImageLayout whole;
    whole.allSections = true;
    CCollabClient::RecordDigests out;
    for (const auto& [handle, record] : RecordsByHandle(tower, whole))
        out.emplace(handle, Digest(record));
    return out;
}

CServerRecordsKeeper::CServerRecordsKeeper(CCollabClient& client, CTower& tower) : m_client(client), m_tower(tower)
{
    const CCollabClient::RecordDigests& known = client.ServerRecords();
    for (const auto& [handle, digest] : DigestRecords(tower)) {
        auto it = known.find(handle);
        if (it != known.end() && it->second == digest)
            m_unchanged.push_back(handle); // ascending, as the map is
    }
}

void CServerRecordsKeeper::Commit(const HandleSet& fromServer)
{
    const CCollabClient::RecordDigests& known = m_client.ServerRecords();
    CCollabClient::RecordDigests kept;
    for (const auto& [handle, digest] : DigestRecords(m_tower)) {
        if (std::binary_search(fromServer.begin(), fromServer.end(), handle)
            || std::binary_search(m_unchanged.begin(), m_unchanged.end(), handle)) {
            kept.emplace(handle, digest);
        } else if (auto it = known.find(handle); it != known.end()) {
            kept.emplace(handle, it->second);
        }
    }
    m_client.SetServerRecords(std::move(kept));
}

HandleSet UnsentChanges(CCollabClient& client, CTower& tower)
{
    const HandleSet held = HandlesMeeting(tower, 0xFFFFFFFFu, UploadSelectMask(client.UserNo()));
    const CCollabClient::RecordDigests& known = client.ServerRecords();
    HandleSet changed;
    for (const auto& [handle, digest] : DigestRecords(tower)) {
        if (std::binary_search(held.begin(), held.end(), handle))
            continue;
        auto it = known.find(handle);
        if (it != known.end() && it->second != digest)
            changed.push_back(handle);
    }
    return changed;
}
