// One running copy per data folder. The first copy holds an advisory lock on "cellwright.lock"
// in the folder for its whole life (the kernel drops it when the process dies, so a lock left
// by a dead copy is simply taken). A later copy asks the holder to raise its window through
// the FIFO "cellwright.raise" and waits for one byte on "cellwright.ack". Both FIFOs must be
// the user's own; only single bytes pass through them, nothing else is read.
#pragma once

#include <string>

class InstanceLock {
public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    enum class Result { Held, TakenByAnother, Unavailable };
    // Takes the folder's lock. Unavailable: the lock file cannot be made (a read-only folder);
    // the game then runs without one.
    Result acquire(const std::string& dataDir);
    // The holder answers raise requests (a copy with a window).
    bool listen();
    // Reads waiting requests; true when one asked for the window (each is acknowledged).
    bool takeRaiseRequest();

    // A later copy: asks the folder's holder to raise its window; true when it answered
    // within `timeoutMs`.
    static bool askHolderToRaise(const std::string& dataDir, int timeoutMs);

    static constexpr const char* LOCK_FILE = "cellwright.lock";
    static constexpr const char* RAISE_FIFO = "cellwright.raise";
    static constexpr const char* ACK_FIFO = "cellwright.ack";

private:
    std::string dir_;
    int lockFd_ = -1;
    int raiseFd_ = -1;
};
