// Test helper: another connection holding an SQLite database locked for reading and writing.
#pragma once

#include <sqlite3.h>

#include <string>

// The exclusive lock is taken at the first write; it holds against other connections of this
// process and against other processes (the game binary).
class HeldLock {
public:
    explicit HeldLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                     nullptr);
        locked_ = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS lock_probe(x)", nullptr, nullptr,
                               nullptr) == SQLITE_OK;
    }
    ~HeldLock() { release(); }
    void release() {
        if (db_ != nullptr) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    [[nodiscard]] bool locked() const { return locked_; }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};
