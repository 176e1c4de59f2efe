// The built cellwright-tools binary, run by the command tests, and the files it writes.
#pragma once

#include <sys/wait.h>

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
