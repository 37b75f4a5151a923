// A store whose writes fail: a second connection to the server's database holds its write lock.
#pragma once

#include <sqlite3.h>

#include <filesystem>

namespace collabtest {

// Holds the database's write lock while it lives: every write of the store (or of the server
// that has it open) fails as long as it does, as on a disk that takes nothing more.
class WriteBlocker {
public:
    explicit WriteBlocker(const std::filesystem::path& db)
    {
        sqlite3_open(db.c_str(), &m_db);
        held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteBlocker()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    WriteBlocker(const WriteBlocker&) = delete;
    WriteBlocker& operator=(const WriteBlocker&) = delete;
    bool held = false;

private:
    sqlite3* m_db = nullptr;
};

} // namespace collabtest
