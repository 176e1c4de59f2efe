// Shell commands and the built cellwright-tools binary, run by the command tests, and the
// files they write.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Exit code of `cellwright-tools ARGS` with the tree's assets; its output is dropped.
inline int runTools(const std::string& args) {
    const std::string command = std::string("CELLWRIGHT_ASSETS=" CW_SOURCE_DIR
                                            "/assets " CW_BINARY_DIR "/bin/cellwright-tools ") +
                                args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A shell command's exit code (-1 when it did not exit) and standard output.
struct ShellRun {
    int status = -1;
    std::string out;
};

inline ShellRun runShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        run.out.append(buffer, read);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
