// The key-value settings store: booleans, integers and strings by key, kept in the SQLite
// database "settings.db" in the writable folder (table kv(key TEXT PRIMARY KEY, value)).
//
// Every value is cached in memory; reads never touch the disk. A set that changes nothing
// writes nothing; flush() commits every pending change in one transaction. Integers and
// booleans are stored as SQLite integers, strings as text, so a value keeps its type across
// a restart. Reading a key as another type converts where the meaning is plain ("42" as an
// integer, 1 as a boolean, 7 as the text "7") and logs it; otherwise the default comes back.
//
// Failures never reach the caller: a database that is corrupt or not a database is moved
// aside as settings.db.corrupt-<time> and a fresh one started (values that could still be
// read are kept); a database that cannot be opened or written leaves the values in memory,
// and the next flush() tries again. Everything is logged.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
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

    // Writes pending changes in one transaction. False when they stay pending (logged).
    bool flush();

    [[nodiscard]] bool hasKey(const std::string& key) const;
    // Changes not yet written to the database.
    [[nodiscard]] std::size_t pendingCount() const { return pending_.size(); }
    // Whether the database is open (false: running from memory until a flush succeeds).
    [[nodiscard]] bool isOpen() const { return db_ != nullptr; }
    [[nodiscard]] const std::string& getDatabasePath() const { return path_; }
    // Drops this store's log lines (used for the last flush at exit).
    void setQuiet(bool quiet) { quiet_ = quiet; }

private:
    struct Entry {
        bool isText = false;
        std::int64_t number = 0;
        std::string text;
        bool pending = false;  // changed since the last successful flush
        [[nodiscard]] bool sameValue(const Entry& o) const {
            return isText == o.isText && number == o.number && text == o.text;
        }
    };
    using Cache = std::map<std::string, Entry>;

    bool open();
    bool loadRows();
    void close();
    void setAside();
    void set(const std::string& key, Entry entry);
    void markPending(Cache::iterator it);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    Cache cache_;
    std::vector<Cache::iterator> pending_;  // entries not yet written (map iterators stay valid)
    void report(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    bool openFailureLogged_ = false;
    bool quiet_ = false;
};

}  // namespace cw
