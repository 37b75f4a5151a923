// The collaboration server's SQLite store.
#include "collab/server/store.h"

#include <sqlite3.h>

namespace {

// One prepared statement, finalised at scope end.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_s, nullptr); }
    ~Stmt() { sqlite3_finalize(m_s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    explicit operator bool() const { return m_s != nullptr; }
    Stmt& Bind(int i, int64_t v)
    {
        sqlite3_bind_int64(m_s, i, v);
        return *this;
    }
    Stmt& Bind(int i, const std::string& bytes)
    {
        sqlite3_bind_blob(m_s, i, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    bool Step() { return sqlite3_step(m_s) == SQLITE_ROW; }
    bool Done() { return sqlite3_step(m_s) == SQLITE_DONE; }
    int64_t Int(int col) const { return sqlite3_column_int64(m_s, col); }
    std::string Blob(int col) const
    {
        const void* p = sqlite3_column_blob(m_s, col);
        int n = sqlite3_column_bytes(m_s, col);
        return p ? std::string(static_cast<const char*>(p), size_t(n)) : std::string();
    }

private:
    sqlite3_stmt* m_s = nullptr;
};

} // namespace

CCollabStore::~CCollabStore()
{
    if (m_db)
        sqlite3_close(m_db);
}

bool CCollabStore::Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool CCollabStore::Open(const std::filesystem::path& path, std::string* error)
{
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        if (error)
            *error = m_db ? sqlite3_errmsg(m_db) : "sqlite3_open";
        return false;
    }
    // Names and texts are bound as parameters everywhere; no statement is put together from them.
    bool ok = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
              Exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL)") &&
              Exec("CREATE TABLE IF NOT EXISTS users(number INTEGER PRIMARY KEY, name BLOB UNIQUE NOT NULL)") &&
              Exec("CREATE TABLE IF NOT EXISTS tower(id INTEGER PRIMARY KEY CHECK(id = 1), image BLOB NOT NULL)") &&
              Exec("CREATE TABLE IF NOT EXISTS uploads(user INTEGER PRIMARY KEY, image BLOB NOT NULL)") &&
              Exec("CREATE TABLE IF NOT EXISTS grants(id INTEGER PRIMARY KEY AUTOINCREMENT, records BLOB NOT NULL)") &&
              Exec("CREATE TABLE IF NOT EXISTS messages(id INTEGER PRIMARY KEY AUTOINCREMENT, receiver BLOB NOT NULL,"
                   " sender BLOB NOT NULL, text BLOB NOT NULL)") &&
              Exec("INSERT OR IGNORE INTO meta VALUES('handle', 32)") &&
              Exec("INSERT OR IGNORE INTO meta VALUES('task', 1)");
    if (!ok && error)
        *error = sqlite3_errmsg(m_db);
    return ok;
}

int32_t CCollabStore::UserNumber(const std::string& name)
{
    {
        Stmt find(m_db, "SELECT number FROM users WHERE name = ?");
        if (find.Bind(1, name).Step())
            return int32_t(find.Int(0));
    }
    std::vector<bool> used(31, false);
    {
        Stmt all(m_db, "SELECT number FROM users");
        while (all.Step())
            if (all.Int(0) >= 0 && all.Int(0) <= 30)
                used[size_t(all.Int(0))] = true;
    }
    for (int32_t n = 0; n <= 30; ++n) {
        if (used[size_t(n)])
            continue;
        Stmt add(m_db, "INSERT INTO users(number, name) VALUES(?, ?)");
        return add.Bind(1, n).Bind(2, name).Done() ? n : -1;
    }
    return -1;
}

bool CCollabStore::ReassignUser(int32_t number, const std::string& name)
{
    if (!Exec("BEGIN IMMEDIATE"))
        return false;
    bool ok = Stmt(m_db, "DELETE FROM users WHERE number = ?").Bind(1, number).Done() &&
              Stmt(m_db, "DELETE FROM uploads WHERE user = ?").Bind(1, number).Done() &&
              Stmt(m_db, "INSERT INTO users(number, name) VALUES(?, ?)").Bind(1, number).Bind(2, name).Done();
    if (!ok) {
        Exec("ROLLBACK");
        return false;
    }
    return Exec("COMMIT");
}

std::vector<std::string> CCollabStore::UserNames()
{
    std::vector<std::string> names(31);
    Stmt all(m_db, "SELECT number, name FROM users");
    while (all.Step())
        if (all.Int(0) >= 0 && all.Int(0) <= 30)
            names[size_t(all.Int(0))] = all.Blob(1);
    return names;
}

uint32_t CCollabStore::NextHandle()
{
    Exec("BEGIN IMMEDIATE");
    int64_t h = 32;
    {
        Stmt get(m_db, "SELECT value FROM meta WHERE key = 'handle'");
        if (get.Step())
            h = get.Int(0);
    }
    Stmt put(m_db, "UPDATE meta SET value = ? WHERE key = 'handle'");
    put.Bind(1, h + 1).Done();
    Exec("COMMIT");
    return uint32_t(h);
}

int32_t CCollabStore::TaskValue()
{
    Stmt get(m_db, "SELECT value FROM meta WHERE key = 'task'");
    return get.Step() ? int32_t(get.Int(0)) : 1;
}

std::string CCollabStore::TowerImage()
{
    Stmt get(m_db, "SELECT image FROM tower WHERE id = 1");
    return get.Step() ? get.Blob(0) : std::string();
}

bool CCollabStore::SaveTower(const std::string& image, int32_t uploader, const std::string& upload,
                             const std::string& grants)
{
    if (!Exec("BEGIN IMMEDIATE"))
        return false;
    bool ok = Stmt(m_db, "INSERT OR REPLACE INTO tower(id, image) VALUES(1, ?)").Bind(1, image).Done();
    if (ok && uploader >= 0)
        ok = Stmt(m_db, "INSERT OR REPLACE INTO uploads(user, image) VALUES(?, ?)").Bind(1, uploader).Bind(2, upload).Done();
    if (ok && !grants.empty())
        ok = Stmt(m_db, "INSERT INTO grants(records) VALUES(?)").Bind(1, grants).Done();
    if (!ok) {
        Exec("ROLLBACK");
        return false;
    }
    return Exec("COMMIT");
}

void CCollabStore::AddMessage(const std::string& receiver, const std::string& sender, const std::string& text)
{
    Stmt(m_db, "INSERT INTO messages(receiver, sender, text) VALUES(?, ?, ?)")
        .Bind(1, receiver)
        .Bind(2, sender)
        .Bind(3, text)
        .Done();
}

std::vector<CCollabStore::Message> CCollabStore::PendingMessages(const std::string& receiver)
{
    std::vector<Message> out;
    Stmt get(m_db, "SELECT id, sender, text FROM messages WHERE receiver = ? ORDER BY id");
    get.Bind(1, receiver);
    while (get.Step())
        out.push_back({get.Int(0), get.Blob(1), get.Blob(2)});
    return out;
}

void CCollabStore::RemoveMessage(int64_t id) { Stmt(m_db, "DELETE FROM messages WHERE id = ?").Bind(1, id).Done(); }
