/*
 * Keeps one running copy per data folder with a file lock, and lets a later copy signal the first
 * through two FIFOs. The first copy calls acquire(), then listen(), then polls takeRaiseRequest();
 * a later one, told TakenByAnother, can call the static askHolderToRaise(). The FIFOs are opened
 * without blocking, so neither side can hang on the other.
 */
#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "engine/base/Log.h"

namespace {

std::string inDir(const std::string& dir, const char* name) {
    if (dir.empty() || dir.back() == '/') {
        return dir + name;
    }
    return dir + "/" + name;
}

// A FIFO of this user at `path` (made when missing), opened without following links; -1 when
// the path holds anything else.
int openOwnFifo(const std::string& path, int flags) {
    // An existing path is accepted here and judged after opening.
    if (mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) {
        return -1;
    }
    // O_NONBLOCK makes a read end open at once, and a write end fail when nobody is reading. The
    // latter is how a missing listener or a departed asker is noticed.
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    // Examines the open descriptor, not the path, so what is checked is exactly what will be used.
    if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode) || st.st_uid != getuid()) {
        cw::logWarning("cellwright: %s is not this user's own FIFO; ignored", path.c_str());
        close(fd);
        return -1;
    }
    return fd;
}

constexpr char kRaise = 'r';
constexpr char kAck = 'a';

}  // namespace

InstanceLock::~InstanceLock() {
    if (raiseFd_ >= 0) {
        close(raiseFd_);
    }
    if (lockFd_ >= 0) {
        close(lockFd_);  // releases the lock
    }
}

InstanceLock::Result InstanceLock::acquire(const std::string& dataDir) {
    dir_ = dataDir;
    const std::string path = inDir(dataDir, LOCK_FILE);
    // Opened without truncation: a later copy that fails to get the lock must not erase the
    // holder's process id.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        cw::logWarning("cellwright: cannot make the lock %s (%s); running without it", path.c_str(),
                       std::strerror(errno));
        return Result::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close(), which may change errno.
        const bool busy = errno == EWOULDBLOCK;
        close(fd);
        if (busy) {
            return Result::TakenByAnother;
        }
        cw::logWarning("cellwright: cannot lock %s; running without it", path.c_str());
        return Result::Unavailable;
    }
    // The holder's process id, for people looking.
    const std::string pid = std::to_string(getpid()) + "\n";
    // Emptied first, or a shorter id would leave old digits behind: "678" over "12345" would read
    // "678", then "5". A failure is ignored because the lock does not depend on the text.
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
    }
    lockFd_ = fd;
    return Result::Held;
}

bool InstanceLock::listen() {
    if (lockFd_ < 0 || raiseFd_ >= 0) {
        return raiseFd_ >= 0;
    }
    raiseFd_ = openOwnFifo(inDir(dir_, RAISE_FIFO), O_RDONLY);
    return raiseFd_ >= 0;
}

bool InstanceLock::takeRaiseRequest() {
    if (raiseFd_ < 0) {
        return false;
    }
    char bytes[64];
    bool asked = false;
    ssize_t n = 0;
    // Drains the pipe and ends at 0 (no writer) or -1 (nothing waiting), so it can be polled
    // without stalling. Requests that arrive together become one true.
    while ((n = read(raiseFd_, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            asked = asked || bytes[i] == kRaise;
        }
    }
    if (asked) {
        const int ack = openOwnFifo(inDir(dir_, ACK_FIFO), O_WRONLY);
        if (ack >= 0) {
            [[maybe_unused]] const ssize_t written = write(ack, &kAck, 1);
            close(ack);
        }
    }
    return asked;
}

bool InstanceLock::askHolderToRaise(const std::string& dataDir, int timeoutMs) {
    // The answer's end is open before the question goes, so that the answer cannot be missed.
    const int ack = openOwnFifo(inDir(dataDir, ACK_FIFO), O_RDONLY);
    if (ack < 0) {
        return false;
    }
    const int request = openOwnFifo(inDir(dataDir, RAISE_FIFO), O_WRONLY);
    bool answered = false;
    if (request >= 0) {  // otherwise nobody listens (a copy without a window)
        const bool sent = write(request, &kRaise, 1) == 1;
        // The byte stays in the pipe after closing, since the holder has the read end open.
        close(request);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (sent && !answered && std::chrono::steady_clock::now() < until) {
            char byte = 0;
            // No answer yet reads as 0 or -1, so it sleeps 10 ms and tries again; a timeout of 200
            // allows about 20 tries.
            if (read(ack, &byte, 1) == 1 && byte == kAck) {
                answered = true;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    close(ack);
    return answered;
}
