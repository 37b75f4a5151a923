// The collaboration server's SQLite store.
#include "collab/server/store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// One prepared statement, finalised at scope end.
class Stmt {
public:
    // SQL that does not compile leaves m_s null, which is what the bool operator tests.
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_s, nullptr); }
    ~Stmt() { sqlite3_finalize(m_s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    explicit operator bool() const { return m_s != nullptr; }
    // Parameters count from 1, while the columns in Int and Blob count from 0. Returning *this
    // lets a temporary Stmt be bound and stepped in one expression, and it is finalised at the end
    // of that expression.
    Stmt& Bind(int i, int64_t v)
    {
        sqlite3_bind_int64(m_s, i, v);
        return *this;
    }
    Stmt& Bind(int i, const std::string& bytes)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before the step.
        // The explicit length keeps embedded zero bytes, and an empty string binds as an empty
        // blob rather than NULL, which the NOT NULL columns accept.
        sqlite3_bind_blob(m_s, i, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // False means either no more rows or an error; the two are not told apart.
    bool Step() { return sqlite3_step(m_s) == SQLITE_ROW; }
    // For statements that yield no rows: a broken constraint or a full disk gives false.
    bool Done() { return sqlite3_step(m_s) == SQLITE_DONE; }
    int64_t Int(int col) const { return sqlite3_column_int64(m_s, col); }
    std::string Blob(int col) const
    {
        // SQLite returns null for a zero-length blob, hence the test below. The pointer dies with
        // the next step or finalise, so the bytes are copied out.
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

bool CCollabStore::Fail()
{
    // SQLite keeps only the outcome of the latest call on the connection, so this has to run
    // before any other statement does.
    m_full = sqlite3_errcode(m_db) == SQLITE_FULL;
    m_error = m_full ? std::string("协同服务器磁盘已满") : std::string("协同服务器无法写入数据库：") + sqlite3_errmsg(m_db);
    return false;
}

template <class Steps>
bool CCollabStore::Transaction(Steps steps)
{
    // IMMEDIATE takes the write lock at the start, so what the steps read cannot be changed by
    // another connection before they write. If it fails no transaction is open, and there is
    // nothing to roll back.
    if (!Exec("BEGIN IMMEDIATE"))
        return Fail();
    if (!steps() || !Exec("COMMIT")) {
        // The reason is recorded first, because ROLLBACK would replace the connection's error with
        // its own result.
        Fail();
        Exec("ROLLBACK"); // fails harmlessly when the failed commit ended the transaction already
        return false;
    }
    return true;
}

namespace {

// The database and the files SQLite keeps beside it are the server's alone: made 0600 before
// SQLite opens them (it gives its -wal and -shm files the database's mode), and put right when an
// older server left them readable.
bool MakePrivateFiles(const std::filesystem::path& path, std::string* error)
{
    // The mode given here applies only to a file being created; fchmod corrects an existing one.
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        if (error)
            *error = "cannot make " + path.string() + " private: " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = path.string() + suffix;
        struct stat st{};
        // A side file that does not exist fails lstat and is skipped. The mask picks the group and
        // other bits: 0644 & 077 is 044, so the mode is changed, while 0600 gives 0 and is left.
        if (::lstat(side.c_str(), &st) == 0 && (st.st_mode & 077) != 0 && ::chmod(side.c_str(), 0600) != 0) {
            if (error)
                *error = "cannot make " + side.string() + " private: " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

} // namespace

// Reopening an existing database keeps its contents: tables are created only when absent, and the
// two counters are seeded only when their keys are missing.
bool CCollabStore::Open(const std::filesystem::path& path, std::string* error, int64_t maxPages)
{
    if (!MakePrivateFiles(path, error))
        return false;
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and the message is read
        // from it; the destructor closes it later.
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
    // SQLite does not store this limit in the file, so it is set again at each open.
    if (ok && maxPages > 0)
        ok = Exec(("PRAGMA max_page_count=" + std::to_string(maxPages)).c_str());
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
    // One slot for each number 0 to 30. With 0, 1 and 3 taken, the loop below stops at 2.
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
        // A single INSERT outside BEGIN is its own transaction, so Transaction is not needed here.
        Stmt add(m_db, "INSERT INTO users(number, name) VALUES(?, ?)");
        if (add.Bind(1, n).Bind(2, name).Done())
            return n;
        Fail();
        return -2;
    }
    return -1;
}

bool CCollabStore::ReassignUser(int32_t number, const std::string& name)
{
    // The old row goes first because number is the primary key. If the new name already belongs to
    // another number, the UNIQUE rule fails the INSERT and the rollback restores the old user and
    // upload. Messages are keyed by name and stay as they are.
    return Transaction([&] {
        return Stmt(m_db, "DELETE FROM users WHERE number = ?").Bind(1, number).Done() &&
               Stmt(m_db, "DELETE FROM uploads WHERE user = ?").Bind(1, number).Done() &&
               Stmt(m_db, "INSERT INTO users(number, name) VALUES(?, ?)").Bind(1, number).Bind(2, name).Done();
    });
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

std::optional<uint32_t> CCollabStore::NextHandle()
{
    int64_t h = -1;
    bool ok = Transaction([&] {
        {
            // The inner scope finalises the SELECT before the counter is updated and the
            // transaction committed.
            Stmt get(m_db, "SELECT value FROM meta WHERE key = 'handle'");
            if (!get.Step())
                return false;
            h = get.Int(0);
        }
        // A stored 32 is returned as 32 and leaves 33 behind. UINT32_MAX itself is never given
        // out: once the counter reaches it, every call fails.
        return h >= 32 && h < int64_t(UINT32_MAX) &&
               Stmt(m_db, "UPDATE meta SET value = ? WHERE key = 'handle'").Bind(1, h + 1).Done();
    });
    if (!ok)
        return std::nullopt;
    return uint32_t(h);
}

int32_t CCollabStore::TaskValue()
{
    Stmt get(m_db, "SELECT value FROM meta WHERE key = 'task'");
    // The fallback equals the value Open seeds.
    return get.Step() ? int32_t(get.Int(0)) : 1;
}

std::string CCollabStore::TowerImage()
{
    Stmt get(m_db, "SELECT image FROM tower WHERE id = 1");
    return get.Step() ? get.Blob(0) : std::string();
}

bool CCollabStore::SaveTower(const std::string& image, int32_t uploader, const std::string& upload,
                             const std::string& grants, int64_t handleFloor)
{
    return Transaction([&] {
        // The id is fixed at 1, so each save replaces the single tower row.
        bool ok = Stmt(m_db, "INSERT OR REPLACE INTO tower(id, image) VALUES(1, ?)").Bind(1, image).Done();
        if (ok && uploader >= 0)
            ok = Stmt(m_db, "INSERT OR REPLACE INTO uploads(user, image) VALUES(?, ?)")
                     .Bind(1, uploader)
                     .Bind(2, upload)
                     .Done();
        // Grants are appended as a new row, unlike the tower and upload images, which overwrite
        // the previous ones.
        if (ok && !grants.empty())
            ok = Stmt(m_db, "INSERT INTO grants(records) VALUES(?)").Bind(1, grants).Done();
        // The counter only rises: with 40 stored, a floor of 36 leaves 40, and a floor of 50 makes
        // 50 the next handle.
        if (ok && handleFloor > 0)
            ok = Stmt(m_db, "UPDATE meta SET value = max(value, ?) WHERE key = 'handle'").Bind(1, handleFloor).Done();
        return ok;
    });
}

bool CCollabStore::AddMessage(const std::string& receiver, const std::string& sender, const std::string& text)
{
    if (Stmt(m_db, "INSERT INTO messages(receiver, sender, text) VALUES(?, ?, ?)")
            .Bind(1, receiver)
            .Bind(2, sender)
            .Bind(3, text)
            .Done())
        return true;
    return Fail();
}

CCollabStore::Queue CCollabStore::WaitingMessages(const std::string& receiver)
{
    // The columns hold blobs, so length counts bytes. The sum over no rows is NULL, which coalesce
    // turns into 0.
    Stmt get(m_db, "SELECT count(*), coalesce(sum(length(sender) + length(text)), 0) FROM messages WHERE receiver = ?");
    Queue q;
    if (get.Bind(1, receiver).Step()) {
        q.count = get.Int(0);
        q.bytes = get.Int(1);
    }
    return q;
}

std::vector<CCollabStore::Message> CCollabStore::PendingMessages(const std::string& receiver)
{
    std::vector<Message> out;
    // Ids rise with each insert, so this is the order of arrival. Reading removes nothing;
    // RemoveMessage does that by id.
    Stmt get(m_db, "SELECT id, sender, text FROM messages WHERE receiver = ? ORDER BY id");
    get.Bind(1, receiver);
    while (get.Step())
        out.push_back({get.Int(0), get.Blob(1), get.Blob(2)});
    return out;
}

// AUTOINCREMENT never reuses an id, so a late call cannot delete a newer message. An id already
// gone is no error.
void CCollabStore::RemoveMessage(int64_t id) { Stmt(m_db, "DELETE FROM messages WHERE id = ?").Bind(1, id).Done(); }
