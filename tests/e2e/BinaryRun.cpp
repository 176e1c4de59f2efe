/*
 * Drives the binary as a child process through /bin/sh: starting builds one command line, spawns
 * it and keeps the pid, and finishing waits for that pid, loads the captured output and returns
 * the exit code. The shell changes into the object's folder first, so relative names in arguments
 * and scripts land there. An object tracks a single child at a time, so each start needs its
 * finish before the next.
 */
#include "BinaryRun.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

BinaryRun::BinaryRun(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "_" + info->name()
                                       : std::string("run");
    // The pid keeps test processes running side by side apart. The tag does the same for several
    // objects within one test, which would otherwise wipe each other's folder.
    dir_ = ::testing::TempDir() + "cw_e2e_" + name + tag + "_" + std::to_string(getpid());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
}

std::string BinaryRun::binary() { return std::string(CW_BINARY_DIR) + "/bin/cellwright"; }

// Checks existence only, so the file may still be half written when this returns true. With zero
// or negative `seconds` it returns false without looking.
bool BinaryRun::waitForFile(const std::string& path, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (std::filesystem::exists(path)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool BinaryRun::haveTool(const char* name) {
    const std::string command = std::string("command -v ") + name + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string BinaryRun::quote(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) {
        // Nothing can be escaped inside single quotes, so the string is closed, an escaped quote
        // added and the string reopened: it's becomes 'it'\''s'.
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

void BinaryRun::start(const std::vector<std::string>& args, const std::string& envPrefix) {
    // `exec` replaces the shell, so the pid kept is that of the launched program and not of a
    // shell around it.
    std::string command = "cd " + quote(dir_) + " && exec ";
    // The prefix goes in unquoted so that the shell splits it into words. It has to begin with a
    // command such as env, because `exec` would take a bare NAME=value for the program to run.
    command += envPrefix.empty() ? "" : envPrefix + " ";
    command += quote(binary());
    for (const std::string& arg : args) {
        command += " " + quote(arg);
    }
    command += " > output.txt 2>&1 < /dev/null";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0) {
        pid = -1;
    }
    pid_ = pid;
}

int BinaryRun::finish() {
    if (pid_ < 0) {
        output_ = "(could not start the binary)";
        return -1;
    }
    int status = 0;
    // A signal can interrupt the wait, and only then is it tried again.
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    output_ = readFile("output.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int BinaryRun::run(const std::vector<std::string>& args, const std::string& envPrefix) {
    start(args, envPrefix);
    return finish();
}

void BinaryRun::startScript(const std::string& script, const std::vector<std::string>& extra) {
    std::ofstream(path("script.txt"), std::ios::binary) << script;
    std::vector<std::string> args = {"--headless", "--data-dir", path("data"),      "--lang",
                                     "en",         "--script",   path("script.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    start(args);
}

int BinaryRun::runScript(const std::string& script, const std::vector<std::string>& extra) {
    startScript(script, extra);
    return finish();
}

std::string BinaryRun::readFile(const std::string& name) const {
    std::ifstream file(path(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

nlohmann::json BinaryRun::readJson(const std::string& name) const {
    // Exceptions are off, so a missing, empty or malformed file gives a discarded value, which
    // callers test with is_discarded().
    return nlohmann::json::parse(readFile(name), nullptr, false);
}
