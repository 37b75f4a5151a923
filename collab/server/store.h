// CCollabStore: the collaboration server's state in SQLite: users, the handle counter, the task
// value, the merged tower, each user's last upload, grants and messages not yet delivered.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

// Every change is one transaction with full synchronisation: once a call has returned, a kill of
// the process loses nothing of it.
class CCollabStore {
public:
    CCollabStore() = default;
    ~CCollabStore();
    CCollabStore(const CCollabStore&) = delete;
    CCollabStore& operator=(const CCollabStore&) = delete;

    // Opens (and creates) the database; false with the reason in *error.
    bool Open(const std::filesystem::path& path, std::string* error);

    // The number of a user by name (code page 936 bytes); a new name takes the lowest free number
    // 0 to 30. -1 when all 31 are taken.
    int32_t UserNumber(const std::string& name);
    // Gives the number of a user to a new name: the old name and its last upload are forgotten.
    bool ReassignUser(int32_t number, const std::string& name);
    // Name of every known user by number (empty for free numbers).
    std::vector<std::string> UserNames();

    // The next handle (from 0x20 on, never handed out twice).
    uint32_t NextHandle();
    int32_t TaskValue();

    // The merged tower as a task-load image; empty before the first upload.
    std::string TowerImage();
    // Stores the merged tower and (when uploader >= 0) the upload it came from, in one transaction.
    bool SaveTower(const std::string& image, int32_t uploader, const std::string& upload, const std::string& grants);

    // Messages for a user who was not logged in, delivered in order and removed.
    void AddMessage(const std::string& receiver, const std::string& sender, const std::string& text);
    struct Message {
        int64_t id;
        std::string sender;
        std::string text;
    };
    std::vector<Message> PendingMessages(const std::string& receiver);
    void RemoveMessage(int64_t id);

private:
    bool Exec(const char* sql);
    sqlite3* m_db = nullptr;
};
