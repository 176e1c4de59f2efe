// The key-value settings store: booleans, integers and strings by key, kept in the SQLite
// database "settings.db" in the writable folder (table kv(key TEXT PRIMARY KEY, value)).
//
// Every value is cached in memory; reads never touch the disk. A set that changes nothing
// writes nothing; flush() commits every pending change in one transaction. Integers and
// booleans are stored as SQLite integers, strings as text, so a value keeps its type across
// a restart. Reading a key as another type converts where the meaning is plain ("42" as an
// integer, 1 as a boolean, 7 as the text "7") and logs it; otherwise the default comes back.
//
// Failures never reach the caller. A database that is corrupt or not a database is moved
// aside as settings.db.corrupt-<time> and a fresh one started; every row that could still be
// read (from either end of a damaged table) is carried into it. A database that cannot be
// opened or read (locked past the busy timeout, full disk, I/O error) is left as it is: the
// values stay in memory, nothing is written until the file has been read, and the next
// flush() or retryOpen() tries again. A key already in the file keeps its stored value over
// one set before the file could be read. Everything is logged.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cw {

class UserDefault {
public:
    // Opens the store in FileUtils' writable folder on first use. To reopen elsewhere (tests,
    // --data-dir), destroyInstance(), change FileUtils' writable path, then getInstance().
    static UserDefault* getInstance();
    // Flushes pending changes, closes the database and drops the cache.
    static void destroyInstance();

private:
    struct Key {
        explicit Key() = default;
    };

public:
    UserDefault(Key, std::string path);  // through getInstance() only
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;
    ~UserDefault();

    [[nodiscard]] bool getBoolForKey(const std::string& key, bool defaultValue = false);
    [[nodiscard]] int getIntegerForKey(const std::string& key, int defaultValue = 0);
    [[nodiscard]] std::string getStringForKey(const std::string& key,
                                              const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Merged writes: at the flush each is applied to the row as it is in the file at that
    // moment, inside the flush's transaction, so that another writer's change to the same key
    // is kept. The cache holds the merged value after a successful flush. An added count
    // stays within 0..INT_MAX; a smallest positive value treats 0 (or nothing) as none, and a
    // value below 1 asks for nothing.
    void addIntegerForKey(const std::string& key, int delta);
    void maxIntegerForKey(const std::string& key, int value);
    void minPositiveIntegerForKey(const std::string& key, int value);
    // Texts that belong together (one saved game): all of them are written in the next
    // flush's transaction, also those whose value this store already holds.
    void setStringsTogether(const std::vector<std::pair<std::string, std::string>>& values);

    // Writes pending changes in one transaction. False when they stay pending (logged).
    bool flush();
    // Transactions that wrote changes so far (a web page copies the folder after each).
    [[nodiscard]] unsigned getWriteCount() const { return writes_; }

    [[nodiscard]] bool hasKey(const std::string& key) const;
    // Changes not yet written to the database.
    [[nodiscard]] std::size_t pendingCount() const { return pending_.size(); }
    // Values held in memory.
    [[nodiscard]] std::size_t entryCount() const { return cache_.size(); }
    // Whether the database is open and has been read (false: running from memory).
    [[nodiscard]] bool isOpen() const { return db_ != nullptr; }
    // Tries to open and read the database now if it is not open; isOpen() afterwards.
    bool retryOpen() { return open(); }
    [[nodiscard]] const std::string& getDatabasePath() const { return path_; }
    // Drops this store's log lines (used for the last flush at exit).
    void setQuiet(bool quiet) { quiet_ = quiet; }

private:
    // How a pending entry reaches the file.
    enum class Op { Set, Add, Max, MinPositive };
    struct Entry {
        bool isText = false;
        std::int64_t number = 0;
        std::string text;
        bool pending = false;  // changed since the last successful flush
        bool isReal = false;   // a REAL read from the file (never set by the game)
        double real = 0.0;
        Op op = Op::Set;           // a merge while pending, applied to the file's row
        std::int64_t operand = 0;  // its delta or bound
        [[nodiscard]] bool sameValue(const Entry& o) const {
            return isText == o.isText && isReal == o.isReal && number == o.number &&
                   text == o.text && (!isReal || real == o.real);
        }
    };
    using Cache = std::map<std::string, Entry>;

    // A lock is waited for this long (ms): longer at the first open, short on retries so
    // that a retry never holds up the game for long.
    static constexpr int kFirstBusyTimeoutMs = 1000;
    static constexpr int kBusyTimeoutMs = 50;

    bool open();
    // Reads every row into the cache; an SQLite result code.
    int loadRows();
    int readTable(const char* sql, std::string& lastKey);
    int prepareUpsert();
    // One pending entry into the open transaction; an SQLite result code.
    int writeEntry(const std::string& key, Entry& entry);
    void merge(const std::string& key, Op op, std::int64_t operand);
    static std::int64_t applyOp(Op op, std::int64_t stored, std::int64_t operand);
    void close();
    void setAside();
    void set(const std::string& key, Entry entry);
    void markPending(Cache::iterator it);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* mergeStatements_[3] = {};  // Add, Max, MinPositive
    Cache cache_;
    std::vector<Cache::iterator> pending_;  // entries not yet written (map iterators stay valid)
    void report(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    bool openFailureLogged_ = false;
    bool emptyFileLogged_ = false;
    int openAttempts_ = 0;
    unsigned writes_ = 0;
    bool everRead_ = false;  // the file has been read once: later sets win over its rows
    std::size_t rowsRead_ = 0;
    std::size_t replacedBeforeRead_ = 0;
    bool quiet_ = false;
};

}  // namespace cw
