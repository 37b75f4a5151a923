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
// the process loses nothing of it. A change that could not be stored is rolled back whole and
// reported; LastError says why.
class CCollabStore {
public:
    CCollabStore() = default;
    ~CCollabStore();
    CCollabStore(const CCollabStore&) = delete;
    CCollabStore& operator=(const CCollabStore&) = delete;

    // Opens (and creates) the database, private to the server's account (the database and its
    // -wal and -shm files 0600); false with the reason in *error. maxPages > 0 caps the
    // database at that many pages: writes past it fail as on a full disk.
    bool Open(const std::filesystem::path& path, std::string* error, int64_t maxPages = 0);

    // The number of a user by name (code page 936 bytes); a new name takes the lowest free number
    // 0 to 30. -1 when all 31 are taken, -2 when the new name could not be stored.
    int32_t UserNumber(const std::string& name);
    // Gives the number of a user to a new name: the old name and its last upload are forgotten.
    bool ReassignUser(int32_t number, const std::string& name);
    // Name of every known user by number (empty for free numbers).
    std::vector<std::string> UserNames();

    // The next handle (from 0x20 on, never handed out twice), given out only once the counter
    // past it is stored; none when it could not be.
    std::optional<uint32_t> NextHandle();
    int32_t TaskValue();

    // The merged tower as a task-load image; empty before the first upload.
    std::string TowerImage();
    // Stores the merged tower and (when uploader >= 0) the upload it came from, in one transaction;
    // the handle counter moves up to handleFloor when it is below it, so that no handle an upload
    // brought is given out afterwards.
    bool SaveTower(const std::string& image, int32_t uploader, const std::string& upload, const std::string& grants,
                   int64_t handleFloor = 0);

    // Messages for a user who was not logged in, delivered in order and removed.
    bool AddMessage(const std::string& receiver, const std::string& sender, const std::string& text);
    // How many messages wait for a user and their sender and text bytes together.
    struct Queue {
        int64_t count = 0;
        int64_t bytes = 0;
    };
    Queue WaitingMessages(const std::string& receiver);
    struct Message {
        int64_t id;
        std::string sender;
        std::string text;
    };
    std::vector<Message> PendingMessages(const std::string& receiver);
    void RemoveMessage(int64_t id);

    // Why the last change failed (UTF-8), and whether it failed for want of room.
    const std::string& LastError() const { return m_error; }
    bool LastErrorFull() const { return m_full; }

private:
    bool Exec(const char* sql);
    // Records why the statement just run failed; returns false.
    bool Fail();
    // Runs the steps in one write transaction; false (rolled back, the reason recorded) when any
    // of them or the commit fails.
    template <class Steps>
    bool Transaction(Steps steps);
    sqlite3* m_db = nullptr;
    std::string m_error;
    bool m_full = false;
};
