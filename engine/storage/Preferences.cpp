/*
 * Mirrors one SQLite table in a map and writes the map's changes back. Both file-backed ways of
 * opening go through Connect, LoadAll and QuickCheck; the writable constructor keeps the
 * connection, while ReadFile drops it again. From then on getters and setters work on m_values,
 * and the setters and deletions also note what a later Save has to do in m_dirty and m_clearAll.
 * Save turns those notes into one transaction and forgets them after the commit. An open m_db is
 * what makes a store writable, so the read-only, in-memory and closed stores share the same path
 * through Save, which ends in Fail.
 */
#include "engine/storage/Preferences.h"

#include "engine/storage/Files.h"
#include "engine/storage/IOError.h"
#include "engine/storage/detail/FaultVfs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;

// The value column has no declared type, so SQLite keeps each value's own storage class
// (INTEGER, REAL, TEXT); that class is the preference's type.
constexpr const char* CREATE_TABLE = "CREATE TABLE IF NOT EXISTS preferences ("
                                     "key TEXT PRIMARY KEY NOT NULL, "
                                     "value NOT NULL CHECK (typeof(value) IN ('integer', 'real', 'text'))"
                                     ") WITHOUT ROWID";
constexpr const char* HAS_TABLE = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'preferences'";
constexpr const char* SELECT_ALL = "SELECT key, value FROM preferences";
constexpr const char* UPSERT = "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* DELETE_ONE = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* DELETE_ALL = "DELETE FROM preferences";

struct StatementDeleter
{
    // A unique_ptr calls this for non-null handles alone. Statements are locals, so they are
    // finalized before a caller's catch block closes the connection.
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Result codes that mean the file itself is damaged, not that it cannot be reached.
bool IsDamage(int code)
{
    // Extended codes keep the primary code in the low byte, and the connection reports extended
    // ones: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xFF = 11, which is SQLITE_CORRUPT.
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Something other than a file in the store's place cannot be a store.
void RefuseOtherThanAFile(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A status that could not be determined counts as not existing here, so an unreachable path
    // passes and the open that follows reports the reason.
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return;
    const char* what = std::filesystem::is_directory(status) ? "a folder" : "something other than a file";
    throw DamagedPreferencesError(
        fmt::format("preferences '{}': {} stands in place of the preference file", path.string(), what),
        path);
}

// The file as an SQLite address that reads it as it is, without journal, locks or shared memory: what
// a read-only file system allows of a store whose journal is not there.
std::string ImmutableAddress(const std::filesystem::path& path)
{
    std::string address = "file:";
    for (char c : path.string()) {
        // These three characters have a meaning of their own in a URI, so they are written as hex
        // escapes: "a?b.db" becomes "file:a%3fb.db?immutable=1". Left as it is, the '?' would end
        // the file name early.
        if (c == '%' || c == '?' || c == '#')
            address += fmt::format("%{:02x}", static_cast<unsigned char>(c));
        else
            address.push_back(c);
    }
    address += "?immutable=1";
    return address;
}

// The database's words for its last failure, with the system's where it gave one ("disk I/O error" says
// little of a full disk).
std::string Reason(sqlite3* db)
{
    // SQLite owns the message and may overwrite it at the next call on the connection, so it is
    // copied before anything else is asked.
    std::string reason = sqlite3_errmsg(db);
    if (const int system = sqlite3_system_errno(db); system != 0) {
        reason += " (";
        reason += std::strerror(system);
        reason += ")";
    }
    return reason;
}

} // namespace

// The path checks come before the folders are made, so a refused path leaves nothing behind on
// disk.
PreferenceStore::PreferenceStore(const std::filesystem::path& file) : m_path(file)
{
    Files::CheckPath(m_path);
    RefuseOtherThanAFile(m_path);
    if (m_path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(m_path.parent_path(), error);
        if (error) {
            throw IOError(fmt::format("cannot create the folder for preferences '{}': {}", m_path.string(),
                                      error.message()),
                          m_path);
        }
    }
    // Stands outside the try block because Connect closes its own handle when it fails.
    Connect(m_path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The destructor does not run for an object whose constructor throws, so the connection has to
    // be closed here.
    try {
        // SQLite opens a file it cannot write read-only without a word.
        if (sqlite3_db_readonly(m_db, "main") == 1)
            throw IOError(fmt::format("preferences '{}': the file cannot be written (it or its folder is "
                                      "read-only)",
                                      m_path.string()),
                          m_path);
        Execute("PRAGMA journal_mode=WAL");
        // With a write-ahead journal this skips the sync at each commit: a killed process loses no
        // committed save, though a power cut may undo the latest ones without damaging the
        // database.
        Execute("PRAGMA synchronous=NORMAL");
        // Leaves an existing table alone, whatever its columns are; LoadAll then refuses one that
        // has no key or value column.
        Execute(CREATE_TABLE);
        LoadAll();
        QuickCheck();
    } catch (...) {
        Disconnect();
        throw;
    }
}

// Leaves m_db null and touches no file; OpenReadOnly fills the values in afterwards, InMemory
// leaves them empty.
PreferenceStore::PreferenceStore(const std::filesystem::path& file, MemoryOnly)
    : m_path(file), m_readOnly(true)
{
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenReadOnly(const std::filesystem::path& file)
{
    Files::CheckPath(file);
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(file, MemoryOnly{}));
    RefuseOtherThanAFile(file);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return store;
    // DamagedPreferencesError is a kind of IOError, so its handler must come first: damage goes to
    // the caller, and other failures get the second try. ReadFile has disconnected by then, so the
    // second Connect starts from a null handle.
    try {
        store->ReadFile(file.string(), SQLITE_OPEN_READONLY);
    } catch (const DamagedPreferencesError&) {
        throw;
    } catch (const IOError&) {
        // Its journal's shared index cannot be made: read the file as it stands.
        store->ReadFile(ImmutableAddress(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory(const std::filesystem::path& file)
{
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(file, MemoryOnly{}));
}

PreferenceStore::~PreferenceStore()
{
    try {
        Close();
    } catch (const std::exception& e) {
        // A destructor cannot throw; the changes stay unsaved, say so.
        std::fprintf(stderr, "%s\n", e.what());
    }
}

// Opens m_db or throws with m_db null again, so callers have nothing to clean up after a failure
// here.
void PreferenceStore::Connect(const std::string& name, int flags)
{
    const int opened = sqlite3_open_v2(name.c_str(), &m_db, flags, detail::FaultAwareVfsName());
    if (opened != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it holds the details of
        // the error. Both the words and the code must be taken before Disconnect destroys it;
        // without a handle, the returned code has to do.
        std::string reason = m_db != nullptr ? Reason(m_db) : sqlite3_errstr(opened);
        const int code = m_db != nullptr ? sqlite3_extended_errcode(m_db) : opened;
        Disconnect();
        // A store that cannot be made: the database names only its last try (opening it to read).
        if ((code & 0xFF) == SQLITE_CANTOPEN && (flags & SQLITE_OPEN_CREATE) != 0) {
            const std::filesystem::path folder = m_path.has_parent_path() ? m_path.parent_path() : ".";
            if (::access(folder.c_str(), W_OK) != 0)
                reason = fmt::format("its folder cannot be written: {}", std::strerror(errno));
        }
        const std::string message = fmt::format("cannot open preferences '{}': {}", m_path.string(), reason);
        if (IsDamage(code)) throw DamagedPreferencesError(message, m_path);
        throw IOError(message, m_path);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // A lock held by another process is waited for up to this long before a statement fails as
    // busy.
    sqlite3_busy_timeout(m_db, BUSY_TIMEOUT_MS);
}

// Keeps the connection just for the reading. Afterwards m_db is null on success and on failure,
// which is why Save on such a store refuses changes.
void PreferenceStore::ReadFile(const std::string& name, int flags)
{
    Connect(name, flags);
    try {
        LoadAll();
        QuickCheck();
    } catch (...) {
        Disconnect();
        throw;
    }
    Disconnect();
}

// Closing a null handle does nothing in SQLite, so this may be called when no connection was made.
void PreferenceStore::Disconnect()
{
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// Reads the reason from the connection's latest error, so it must be called right after the
// failing call, before another one on m_db replaces it. A null m_db is allowed: Save comes here
// that way once there is no connection.
void PreferenceStore::Fail(const std::string& what) const
{
    const std::string reason = m_db != nullptr ? Reason(m_db) : "the store is closed";
    const std::string message = fmt::format("preferences '{}': {}: {}", m_path.string(), what, reason);
    if (m_db != nullptr && IsDamage(sqlite3_extended_errcode(m_db)))
        throw DamagedPreferencesError(message, m_path);
    throw IOError(message, m_path);
}

void PreferenceStore::Execute(const char* sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(fmt::format("'{}' failed", sql));
}

// Replaces m_values with the table's rows. SQLite reads the file lazily, so for ReadFile the first
// statement prepared here is also where a file of another kind shows itself, and Fail turns that
// into the damage error.
void PreferenceStore::LoadAll()
{
    sqlite3_stmt* raw = nullptr;
    // A file read as it is may be a store that never got its table (made empty on a full disk): no values.
    if (sqlite3_prepare_v2(m_db, HAS_TABLE, -1, &raw, nullptr) != SQLITE_OK) Fail("cannot read the values");
    const Statement hasTable(raw);
    const int found = sqlite3_step(hasTable.get());
    if (found == SQLITE_DONE) {
        m_values.clear();
        return;
    }
    if (found != SQLITE_ROW) Fail("cannot read the values");
    if (sqlite3_prepare_v2(m_db, SELECT_ALL, -1, &raw, nullptr) != SQLITE_OK) {
        // A missing column is reported as the general SQLITE_ERROR, while damaged pages, locks and
        // read failures have codes of their own and go to Fail.
        const int code = sqlite3_extended_errcode(m_db);
        // A table of another shape than the store makes: not a preference database.
        if ((code & 0xFF) == SQLITE_ERROR)
            throw DamagedPreferencesError(fmt::format("preferences '{}': not a preference database: {}",
                                                      m_path.string(), sqlite3_errmsg(m_db)),
                                          m_path);
        Fail("cannot read the values");
    }
    Statement select(raw);
    // Rows gather in a local map, so an error halfway through leaves m_values as it was.
    ValueMap values;
    int step;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        // The text is fetched before its byte count, so that the count belongs to the UTF-8 form.
        // Taking the length from SQLite also keeps a NUL byte inside a key.
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
        switch (sqlite3_column_type(select.get(), 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
            // SQLite integers have 64 bits: 2147483647 is accepted, 2147483648 is refused rather
            // than cut down to another number.
            if (value < INT32_MIN || value > INT32_MAX) {
                throw DamagedPreferencesError(
                    fmt::format("preferences '{}': the value {} of key '{}' does not fit an int",
                                m_path.string(), value, key),
                    m_path);
            }
            values.emplace(std::move(key), Value(static_cast<int>(value)));
            break;
        }
        case SQLITE_FLOAT:
            values.emplace(std::move(key), Value(static_cast<float>(sqlite3_column_double(select.get(), 1))));
            break;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
            values.emplace(
                std::move(key),
                Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1)))));
            break;
        }
        // NULL and BLOB land here. The store's own table refuses both by its CHECK, but a table
        // made elsewhere with the same column names may hold them.
        default:
            throw DamagedPreferencesError(
                fmt::format("preferences '{}': key '{}' holds a value of an unknown type", m_path.string(),
                            key),
                m_path);
        }
    }
    // The loop also ends on an error, and the rows read so far must not pass for the whole table.
    if (step != SQLITE_DONE) Fail("cannot read the values");
    m_values = std::move(values);
}

// The database's own check of its pages and indexes: a damage that the values read did not touch
// would surface at a later write.
void PreferenceStore::QuickCheck()
{
    sqlite3_stmt* raw = nullptr;
    // The argument 1 ends the check at the first problem, so one row holds the whole answer: "ok"
    // or a description of that problem.
    if (sqlite3_prepare_v2(m_db, "PRAGMA quick_check(1)", -1, &raw, nullptr) != SQLITE_OK)
        Fail("cannot check the file");
    Statement check(raw);
    const int step = sqlite3_step(check.get());
    if (step != SQLITE_ROW) Fail("cannot check the file");
    const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    const std::string result = answer != nullptr ? answer : "";
    if (result != "ok")
        throw DamagedPreferencesError(
            fmt::format("preferences '{}': the file is damaged: {}", m_path.string(), result), m_path);
}

// The transparent hash and comparison let the map be searched by string_view without building a
// string. The pointer is good until that key is erased or the map is cleared or replaced.
const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const
{
    const auto it = m_values.find(key);
    return it != m_values.end() ? &it->second : nullptr;
}

void PreferenceStore::Set(std::string_view key, Value value)
{
    const auto it = m_values.find(key);
    if (it != m_values.end()) {
        it->second = std::move(value);
    } else {
        m_values.emplace(std::string(key), std::move(value));
    }
    // Just the key is noted; Save looks up the value at that time, so several writes to one key
    // cost one row. Writing an equal value marks the key too.
    if (m_dirty.find(key) == m_dirty.end()) m_dirty.emplace(key);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const
{
    const Value* value = Find(key);
    // get_if answers null for another type, so after SetFloat("v", 2) a GetInt("v", 7) gives 7,
    // with no conversion.
    const int* found = value != nullptr ? std::get_if<int>(value) : nullptr;
    return found != nullptr ? *found : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int value)
{
    Set(key, Value(value));
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const
{
    const Value* value = Find(key);
    const float* found = value != nullptr ? std::get_if<float>(value) : nullptr;
    return found != nullptr ? *found : defaultValue;
}

void PreferenceStore::SetFloat(std::string_view key, float value)
{
    // SQLite turns NaN into NULL; refuse it here rather than fail every later save.
    if (std::isnan(value))
        throw std::invalid_argument(fmt::format("preference '{}': NaN cannot be stored", key));
    Set(key, Value(value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const Value* value = Find(key);
    const std::string* found = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return found != nullptr ? *found : std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    Set(key, Value(std::string(value)));
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    return Find(key) != nullptr;
}

// A key in m_dirty without an entry in m_values means "delete this row" to Save. A key that is
// already absent needs no new mark: it is not in the file, or an earlier deletion has noted it.
void PreferenceStore::DeleteKey(std::string_view key)
{
    const auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    if (m_dirty.find(key) == m_dirty.end()) m_dirty.emplace(key);
}

void PreferenceStore::DeleteAll()
{
    m_values.clear();
    // Emptying the table covers the earlier marks. Keys set from now on are marked again and
    // written after the table is emptied.
    m_dirty.clear();
    m_clearAll = true;
}

void PreferenceStore::Save()
{
    // Comes before the check of the connection, so saving without changes succeeds on a closed or
    // read-only store too.
    if (!m_clearAll && m_dirty.empty()) return;
    if (m_db == nullptr)
        Fail(m_readOnly ? "cannot save: the file is only read in this run, changes stay in memory"
                        : "cannot save changes made after the store was closed");

    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db, UPSERT, -1, &raw, nullptr) != SQLITE_OK) Fail("cannot save");
    Statement upsert(raw);
    if (sqlite3_prepare_v2(m_db, DELETE_ONE, -1, &raw, nullptr) != SQLITE_OK) Fail("cannot save");
    Statement remove(raw);

    // IMMEDIATE takes the write lock at the start, so waiting for another process happens here and
    // not in the middle of the changes.
    Execute("BEGIN IMMEDIATE");
    try {
        // Must run before the loop, or it would delete the rows just written.
        if (m_clearAll) Execute(DELETE_ALL);
        for (const std::string& key : m_dirty) {
            const Value* value = Find(key);
            // After SetInt("a", 1) and DeleteKey("b"), "a" is found and upserted, while "b" is not
            // found and its row is removed.
            sqlite3_stmt* statement = value != nullptr ? upsert.get() : remove.get();
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            // SQLITE_STATIC makes no copy of the bytes, which works because m_dirty and m_values
            // stay unchanged during the loop.
            sqlite3_reset(statement);
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value != nullptr) {
                if (const int* i = std::get_if<int>(value)) {
                    sqlite3_bind_int(statement, 2, *i);
                } else if (const float* f = std::get_if<float>(value)) {
                    // Every float fits a double exactly, so the cast back in LoadAll gives the
                    // same float.
                    sqlite3_bind_double(statement, 2, static_cast<double>(*f));
                } else {
                    const std::string& s = std::get<std::string>(*value);
                    sqlite3_bind_text(statement, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                }
            }
            // Neither statement returns rows, so DONE is success, also for deleting a key that
            // never reached the file.
            if (sqlite3_step(statement) != SQLITE_DONE) Fail(fmt::format("cannot save key '{}'", key));
        }
        Execute("COMMIT");
    } catch (...) {
        // The exception already carries its message, so the rollback cannot overwrite the reason.
        // The marks are still set, and the next Save repeats the whole set of changes.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    m_dirty.clear();
    m_clearAll = false;
}

void PreferenceStore::Close()
{
    if (m_db == nullptr) return;
    // Its destructor closes the connection whether Save returns or throws. Holding m_db by
    // reference lets it null the member itself, so a second Close, such as the destructor's,
    // returns at once.
    struct Closer
    {
        sqlite3*& db;
        ~Closer()
        {
            sqlite3_close_v2(db);
            db = nullptr;
        }
    } closer{m_db};
    Save();
}

} // namespace engine
