/*
 * Keeps typed settings in memory and saves them to a SQLite table. Reads are answered from cache_;
 * sets and merges change the cached entry and queue it in pending_, and flush() writes the queue
 * in one transaction. open() loads the rows before anything is written, and flush() calls it again
 * when an earlier open failed. An entry leaves the queue after its commit or when the file's value
 * replaces it, so a failed write is tried again by the next flush(). A corrupt file is renamed and
 * the cached values are queued for a fresh one.
 */
#include "engine/platform/UserDefault.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace cw {

namespace {

// Destroyed with the other statics at exit, when the log may already be gone: the last
// flush then runs without logging.
struct Holder {
    std::unique_ptr<UserDefault> store;
    ~Holder() {
        if (store) {
            store->setQuiet(true);
            store.reset();
        }
    }
};

std::unique_ptr<UserDefault>& userDefaultSlot() {
    static Holder holder;
    return holder.store;
}

// Only these two codes let the file be moved aside; a lock or a full disk leaves it where it is.
bool isCorruption(int rc) { return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT; }

// A statement of fixed text (no outside input ever reaches these).
int execFixed(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// `out` is written only on success; merge() counts on that to keep 0 for unreadable text. "-7"
// gives -7, while "+7", "7 " and "-" are refused.
bool parseInteger(const std::string& text, std::int64_t& out) {
    // Plain decimal only: no spaces, no "0x", nothing after the digits.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) {
        return false;
    }
    // strtoll reports an out of range number through errno and does not clear it on success, so it
    // is zeroed first.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') {
        return false;
    }
    out = v;
    return true;
}

int clampInt(std::int64_t v) {
    if (v > INT_MAX) {
        return INT_MAX;
    }
    if (v < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &parts);
    return buf;
}

}  // namespace

// The first call builds the store, whose constructor opens and reads the file. The slot owns it:
// the pointer is invalid after destroyInstance(), and a later call builds a new store.
UserDefault* UserDefault::getInstance() {
    auto& slot = userDefaultSlot();
    if (!slot) {
        std::string path = FileUtils::getInstance()->getWritablePath() + "settings.db";
        slot = std::make_unique<UserDefault>(Key{}, std::move(path));
    }
    return slot.get();
}

void UserDefault::destroyInstance() { userDefaultSlot().reset(); }

UserDefault::UserDefault(Key, std::string path) : path_(std::move(path)) { open(); }

void UserDefault::report(const char* format, ...) const {
    if (quiet_) {
        return;
    }
    char buf[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    // Passed through "%s" because a key or path in the text may contain a percent sign.
    log("%s", buf);
}

// flush() has to come before close(): it needs the connection, and would open a closed one again.
UserDefault::~UserDefault() {
    flush();
    close();
}

// A second pass is made only after a corrupt file was set aside, to create the fresh one. db_
// stays open only when loadRows() succeeded; a failure closes it, which keeps flush() from writing
// to a file that was not read.
bool UserDefault::open() {
    if (db_ != nullptr) {
        return true;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::error_code ec;
        const bool fileThere = fs::exists(path_, ec);
        if (fileThere && fs::file_size(path_, ec) == 0 && !ec && !emptyFileLogged_) {
            report("settings store %s is empty (0 bytes); starting a fresh one", path_.c_str());
            emptyFileLogged_ = true;
        }
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        std::string why;
        if (rc == SQLITE_OK) {
            db_ = db;
            // A lock held by another connection is waited for a while, longest at the start.
            sqlite3_busy_timeout(db_, openAttempts_++ == 0 ? kFirstBusyTimeoutMs : kBusyTimeoutMs);
            rc = loadRows();
            // Copied before close() below ends the connection that owns the message.
            why = sqlite3_errmsg(db_);
            if (rc == SQLITE_OK) {
                // WAL keeps a commit to one append, without waiting for the disk on every
                // flush. Neither statement is needed to read: a failure here (full disk,
                // read-only folder) only means later writes fail and stay pending.
                execFixed(db_, "PRAGMA journal_mode=WAL");
                execFixed(db_, "PRAGMA synchronous=NORMAL");
                if (sqlite3_db_readonly(db_, "main") == 1) {
                    report("settings store %s is read-only; changes stay in memory", path_.c_str());
                }
                openFailureLogged_ = false;
                return true;
            }
        } else {
            why = sqlite3_errstr(rc);
            sqlite3_close(db);
        }
        close();
        if (attempt == 0 && fileThere && isCorruption(rc)) {
            report("settings store %s is unreadable (%s)", path_.c_str(), why.c_str());
            setAside();
            continue;
        }
        // Locked, full, unreachable: the file stays as it is and nothing is written to it
        // until it has been read.
        if (!openFailureLogged_) {
            report("cannot open settings store %s (%s); settings stay in memory", path_.c_str(),
                   why.c_str());
            openFailureLogged_ = true;
        }
        return false;
    }
    return false;
}

// Copies the rows of one query into cache_ and returns SQLITE_OK when the scan reached its end,
// else the code that stopped it. Rows read before an error stay in the cache, which lets
// loadRows() rescue part of a damaged file.
int UserDefault::readTable(const char* sql, std::string& lastKey) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (k == nullptr) {
            continue;
        }
        std::string key(k, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        lastKey = key;
        Entry entry;
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER:
                entry.number = sqlite3_column_int64(select, 1);
                break;
            case SQLITE_FLOAT:
                entry.isReal = true;
                entry.real = sqlite3_column_double(select, 1);
                break;
            case SQLITE_NULL:
                // Goes on to the next row, as `continue` belongs to the while loop: a NULL value
                // is treated as if the key were not stored.
                continue;
            default: {
                entry.isText = true;
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                if (t != nullptr) {
                    entry.text.assign(t, static_cast<std::size_t>(sqlite3_column_bytes(select, 1)));
                }
                break;
            }
        }
        ++rowsRead_;
        auto [it, added] = cache_.try_emplace(key);
        // With 10 in the file and an Add of 5 waiting, memory now shows 15. The op and operand
        // stay queued, so the database still does the merge itself at the next flush.
        if (!added && it->second.pending && it->second.op != Op::Set) {
            // A merge waiting for the file: applied to the row read.
            if (!entry.isText && !entry.isReal) {
                it->second.number = applyOp(it->second.op, entry.number, it->second.operand);
            }
            continue;
        }
        if (!added && it->second.pending) {
            if (everRead_) {
                continue;  // changed since the file was read: memory wins
            }
            ++replacedBeforeRead_;  // set before the file could be read: the file wins
        }
        it->second = std::move(entry);
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int UserDefault::loadRows() {
    rowsRead_ = 0;
    replacedBeforeRead_ = 0;
    std::string lastKey;
    int rc = readTable("SELECT key, value FROM kv", lastKey);
    if (rc == SQLITE_ERROR &&
        std::string(sqlite3_errmsg(db_)).find("no such table") != std::string::npos) {
        // A new (or empty) database: nothing to read.
        rc = execFixed(db_,
                       "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID");
        // Failing to create the table for these three reasons still counts as an empty store:
        // prepareUpsert() tries again at the next flush. Other codes, such as a lock, fail the
        // open.
        if (rc != SQLITE_OK && rc != SQLITE_FULL && rc != SQLITE_READONLY && rc != SQLITE_IOERR) {
            return rc;
        }
        rc = SQLITE_OK;
    }
    if (isCorruption(rc)) {
        // A damaged page ends the scan: the rows behind it are read from the other end,
        // and only the damaged pages are lost.
        const std::size_t forward = rowsRead_;
        // rc keeps the code of the first scan, so open() still sees the corruption and sets the
        // file aside.
        readTable("SELECT key, value FROM kv ORDER BY key DESC", lastKey);
        report("settings store %s is damaged: %zu readable rows kept (%zu before the damage)",
               path_.c_str(), rowsRead_, forward);
        return rc;
    }
    if (rc != SQLITE_OK) {
        return rc;
    }
    if (!everRead_) {
        if (replacedBeforeRead_ > 0) {
            report(
                "settings store %s read late: %zu values set before it was read keep their "
                "stored value",
                path_.c_str(), replacedBeforeRead_);
        }
        everRead_ = true;
    }
    // Entries whose stored value came from the file are no longer pending.
    std::erase_if(pending_, [](Cache::iterator it) { return !it->second.pending; });
    return SQLITE_OK;
}

// Gives the merged value for the copy in memory; a change here needs the same change in the SQL of
// writeEntry(). Add stays within 0..INT_MAX: 3 and -5 give 0. MinPositive takes a stored value
// below 1 as no value yet: stored 0 with 7 gives 7, 5 with 7 gives 5, 9 with 7 gives 7.
std::int64_t UserDefault::applyOp(Op op, std::int64_t stored, std::int64_t operand) {
    switch (op) {
        case Op::Add: {
            std::int64_t sum = 0;
            if (__builtin_add_overflow(stored, operand, &sum)) {
                sum = operand > 0 ? INT_MAX : 0;
            }
            return std::clamp<std::int64_t>(sum, 0, INT_MAX);
        }
        case Op::Max:
            return std::max(stored, operand);
        case Op::MinPositive:
            return stored > 0 && stored < operand ? stored : operand;
        case Op::Set:
            break;
    }
    return operand;
}

// Runs inside the transaction that flush() opened. prepareUpsert() must have succeeded before:
// upsert_ is used as it is, and the merge statements can only be prepared once table kv exists.
int UserDefault::writeEntry(const std::string& key, Entry& entry) {
    sqlite3_stmt* statement = upsert_;
    if (entry.op != Op::Set) {
        // The merge is done by the database on the row as it is now (another process may
        // have written it since this one read it).
        static const char* const kMerges[] = {
            "INSERT INTO kv(key, value) VALUES(?1, max(0, min(2147483647, ?2))) "
            "ON CONFLICT(key) DO UPDATE SET "
            "value = max(0, min(2147483647, CAST(value AS INTEGER) + ?2)) RETURNING value",
            "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET "
            "value = max(CAST(value AS INTEGER), ?2) RETURNING value",
            "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET "
            "value = CASE WHEN CAST(value AS INTEGER) BETWEEN 1 AND ?2 "
            "THEN CAST(value AS INTEGER) ELSE ?2 END RETURNING value",
        };
        // The subtraction needs Op::Set to be 0 and Add, Max and MinPositive to follow as 1, 2 and
        // 3, in the order of kMerges.
        const auto slot = static_cast<std::size_t>(entry.op) - 1;
        if (mergeStatements_[slot] == nullptr) {
            const int rc = sqlite3_prepare_v3(db_, kMerges[slot], -1, SQLITE_PREPARE_PERSISTENT,
                                              &mergeStatements_[slot], nullptr);
            if (rc != SQLITE_OK) {
                return rc;
            }
        }
        statement = mergeStatements_[slot];
    }
    sqlite3_reset(statement);
    // SQLITE_STATIC makes SQLite use the bytes without copying them, so key and entry must stay
    // unchanged until the bindings are cleared below.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (entry.op != Op::Set) {
        sqlite3_bind_int64(statement, 2, entry.operand);
    } else if (entry.isText) {
        sqlite3_bind_text(statement, 2, entry.text.data(), static_cast<int>(entry.text.size()),
                          SQLITE_STATIC);
    } else if (entry.isReal) {
        sqlite3_bind_double(statement, 2, entry.real);
    } else {
        sqlite3_bind_int64(statement, 2, entry.number);
    }
    int rc = sqlite3_step(statement);
    // Only the merges return a row. If memory went from 10 to 15 by an Add of 5 while another
    // process stored 20, the row becomes 25 and memory takes over that 25.
    if (rc == SQLITE_ROW) {
        entry.number = sqlite3_column_int64(statement, 0);  // the merged value
        rc = sqlite3_step(statement);
    }
    rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

// Creates the table here as well, for the case in which loadRows() could not. The statement is
// kept until close(), so later flushes return at once.
int UserDefault::prepareUpsert() {
    if (upsert_ != nullptr) {
        return SQLITE_OK;
    }
    int rc =
        execFixed(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID");
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db_,
                                "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    }
    return rc;
}

// Statements go first: sqlite3_close() refuses a connection that still has prepared statements and
// leaves it open. The pointers go back to nullptr so that close() can be called twice and open()
// starts anew.
void UserDefault::close() {
    if (upsert_ != nullptr) {
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
    }
    for (sqlite3_stmt*& statement : mergeStatements_) {
        if (statement != nullptr) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
    }
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

void UserDefault::setAside() {
    close();
    std::string aside = path_ + ".corrupt-" + timeStamp();
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec) && n < 100; ++n) {
        aside = path_ + ".corrupt-" + timeStamp() + "-" + std::to_string(n);
    }
    fs::rename(path_, aside, ec);
    if (ec) {
        report("cannot move the settings store aside: %s", ec.message().c_str());
        // Nothing is queued in this case; the caller's second pass meets the same file again and
        // gives up.
        return;
    }
    // The old database's journals belong to it, not to the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(path_ + suffix, ignored)) {
            fs::rename(path_ + suffix, aside + suffix, ignored);
        }
    }
    report("moved the settings store aside as %s and started a fresh one", aside.c_str());
    // Whatever could be read from the old file is written again into the new one.
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        // A merge needs the old row, which the fresh file lacks. The cached number already
        // includes it, so it is written as a plain value: 10 with an Add of 5 goes out as 15, not
        // as 5.
        it->second.op = Op::Set;
        markPending(it);
    }
}

// True means that no change is left unsaved. The second pass happens only after setAside(), when
// pending_ holds the whole cache and open() makes the new file; other failures return false with
// the queue intact.
bool UserDefault::flush() {
    if (pending_.empty()) {
        return true;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!open()) {
            report("settings not saved: %zu changes kept in memory", pending_.size());
            return false;
        }
        // 100 changes among 400 keys are put in order (100 > 50), 100 among 1000 are not (100 <
        // 125).
        if (pending_.size() > 64 && pending_.size() > cache_.size() / 8) {
            // Many changes: write them in key order, which the table's tree takes fastest.
            pending_.clear();
            for (auto it = cache_.begin(); it != cache_.end(); ++it) {
                if (it->second.pending) {
                    pending_.push_back(it);
                }
            }
        }
        int rc = prepareUpsert();
        if (rc == SQLITE_OK) {
            // IMMEDIATE takes the write lock at the start, so a database locked by another process
            // fails here, after the busy timeout, and not halfway through the rows.
            rc = execFixed(db_, "BEGIN IMMEDIATE");
        }
        for (auto p = pending_.begin(); rc == SQLITE_OK && p != pending_.end(); ++p) {
            rc = writeEntry((*p)->first, (*p)->second);
        }
        if (rc == SQLITE_OK) {
            rc = execFixed(db_, "COMMIT");
        }
        if (rc == SQLITE_OK) {
            // Done only once COMMIT has succeeded. With op back at Set, set() can again skip a
            // value equal to the stored one.
            for (auto it : pending_) {
                it->second.pending = false;
                it->second.op = Op::Set;
                it->second.operand = 0;
            }
            pending_.clear();
            ++writes_;
            return true;
        }
        std::string why = sqlite3_errmsg(db_);
        // Autocommit is 0 only while a transaction is open: BEGIN may have failed, and SQLite ends
        // the transaction by itself after some errors.
        if (sqlite3_get_autocommit(db_) == 0) {
            execFixed(db_, "ROLLBACK");
        }
        if (attempt == 0 && isCorruption(rc)) {
            report("settings store %s is corrupt (%s)", path_.c_str(), why.c_str());
            setAside();
            continue;
        }
        report("settings not saved (%s): %zu changes kept in memory, retried at the next flush",
               why.c_str(), pending_.size());
        return false;
    }
    return false;
}

bool UserDefault::hasKey(const std::string& key) const { return cache_.count(key) != 0; }

// pending_ holds iterators into cache_, so an entry must not be erased while it is queued. The
// flag keeps it from being queued twice.
void UserDefault::markPending(Cache::iterator it) {
    if (!it->second.pending) {
        it->second.pending = true;
        pending_.push_back(it);
    }
}

void UserDefault::set(const std::string& key, Entry entry) {
    auto [it, added] = cache_.try_emplace(key);
    // A new key is stored even when its value equals that of an empty entry, such as the integer
    // 0. An equal value over a waiting merge is not skipped either, since the plain set has to
    // replace the merge.
    if (!added && it->second.sameValue(entry) && it->second.op == Op::Set) {
        return;
    }
    // The assignment overwrites the flag; without carrying it over, markPending() would queue the
    // entry a second time.
    bool wasPending = it->second.pending;
    it->second = std::move(entry);
    it->second.pending = wasPending;
    markPending(it);
}

// Applies the op to the cached value at once and records it for the database to repeat on its own
// row. Waiting ops of the same kind fold into one: Add 5 then Add -2 waits as Add 3, Max 4 then
// Max 9 as Max 9.
void UserDefault::merge(const std::string& key, Op op, std::int64_t operand) {
    // Adding 0 or a minimum below 1 changes nothing and does not create the key.
    if ((op == Op::Add && operand == 0) || (op == Op::MinPositive && operand < 1)) {
        return;
    }
    auto [it, added] = cache_.try_emplace(key);
    Entry& e = it->second;
    // A missing key, a NaN and text that is no integer count as 0; a real 7.9 counts as 7.
    std::int64_t current = 0;
    if (!added && !e.isText && !e.isReal) {
        current = e.number;
    } else if (!added && e.isReal && !std::isnan(e.real)) {
        current = clampInt(static_cast<std::int64_t>(
            std::trunc(std::clamp(e.real, double{INT_MIN}, double{INT_MAX}))));
    } else if (!added && e.isText) {
        parseInteger(e.text, current);
    }
    if (e.pending && e.op == op) {
        if (op == Op::Add) {
            // Deltas add up without the 0..INT_MAX bound of a stored value.
            e.operand = std::clamp<std::int64_t>(e.operand + operand, -INT_MAX, INT_MAX);
        } else {
            e.operand = op == Op::Max ? std::max(e.operand, operand) : std::min(e.operand, operand);
        }
    } else if (!e.pending) {
        e.op = op;
        e.operand = operand;
    } else {
        // With 10 stored, Add 5 and then Max 20 take memory to 15 and then 20. One operand cannot
        // hold both steps, so 20 is written as a plain value.
        e.op = Op::Set;  // mixed with a plain set: the value as this store sees it
    }
    e.number = applyOp(op, current, operand);
    e.isText = false;
    e.isReal = false;
    e.text.clear();
    markPending(it);
}

void UserDefault::addIntegerForKey(const std::string& key, int delta) {
    merge(key, Op::Add, delta);
}

void UserDefault::maxIntegerForKey(const std::string& key, int value) {
    merge(key, Op::Max, value);
}

void UserDefault::minPositiveIntegerForKey(const std::string& key, int value) {
    merge(key, Op::MinPositive, value);
}

void UserDefault::setStringsTogether(
    const std::vector<std::pair<std::string, std::string>>& values) {
    // Every pair is queued, even one equal to the cached value, and nothing is flushed in between,
    // so the next flush() writes the group in one transaction: all or none.
    for (const auto& [key, value] : values) {
        auto [it, added] = cache_.try_emplace(key);
        it->second.isText = true;
        it->second.isReal = false;
        it->second.number = 0;
        it->second.text = value;
        it->second.op = Op::Set;
        markPending(it);
    }
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, Entry{false, value ? 1 : 0, {}, false});
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, Entry{false, value, {}, false});
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Entry{true, 0, value, false});
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        return defaultValue;
    }
    const Entry& e = it->second;
    if (e.isReal) {
        report("settings key %s holds a real number, read as a boolean", key.c_str());
        return e.real != 0.0;
    }
    if (!e.isText) {
        return e.number != 0;
    }
    // The match is exact: "TRUE" or "2" as text gives the default, while the integer 2 reads as
    // true above.
    if (e.text == "true" || e.text == "1") {
        report("settings key %s holds text, read as a boolean", key.c_str());
        return true;
    }
    if (e.text == "false" || e.text == "0") {
        report("settings key %s holds text, read as a boolean", key.c_str());
        return false;
    }
    report("settings key %s holds text that is not a boolean; default used", key.c_str());
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        return defaultValue;
    }
    const Entry& e = it->second;
    std::int64_t number = e.number;
    if (e.isReal) {
        // Has to come before the clamp, which lets a NaN through; casting that to int is
        // undefined.
        if (std::isnan(e.real)) {
            report("settings key %s holds a real number that is not a number; default used",
                   key.c_str());
            return defaultValue;
        }
        // Whole part, clamped to the integer range (the cast of a huge real is undefined).
        const double whole = std::trunc(std::clamp(e.real, double{INT_MIN}, double{INT_MAX}));
        report("settings key %s holds the real number %g, read as the integer %.0f", key.c_str(),
               e.real, whole);
        // 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647.
        return static_cast<int>(whole);
    }
    if (e.isText) {
        if (!parseInteger(e.text, number)) {
            report("settings key %s holds text that is not an integer; default used", key.c_str());
            return defaultValue;
        }
        report("settings key %s holds text, read as an integer", key.c_str());
    }
    // Out of range is not an error that falls back to the default: the text "3000000000" gives
    // 2147483647.
    if (number > INT_MAX || number < INT_MIN) {
        report("settings key %s is out of the integer range; clamped", key.c_str());
    }
    return clampInt(number);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        return defaultValue;
    }
    const Entry& e = it->second;
    if (e.isText) {
        return e.text;
    }
    if (e.isReal) {
        report("settings key %s holds a number, read as text", key.c_str());
        char buf[32];
        // 17 significant digits are enough to read the same double back; 0.1 becomes
        // 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.17g", e.real);
        return buf;
    }
    report("settings key %s holds a number, read as text", key.c_str());
    return std::to_string(e.number);
}

}  // namespace cw
