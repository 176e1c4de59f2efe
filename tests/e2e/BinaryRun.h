// Runs the built cellwright binary in a fresh folder of its own and collects what it did.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class BinaryRun {
public:
    // A script's start: from the menu into the first 4x4 level.
    static constexpr const char* TO_FOUR_BY_FOUR_GAME =
        "waitfor scene MenuScene\n"
        "tap text \"4×4\"\n"
        "waitfor scene LevelScene\n"
        "tap text \"1\"\n"
        "waitfor scene GameScene\n";

    // A fresh folder under the test temp folder, named after the running test (and `tag`).
    explicit BinaryRun(const std::string& tag = "");

    // Writes `script` to script.txt in the folder and runs the binary on it headless, with
    // the data folder inside the folder and English text, plus `extra` arguments.
    int runScript(const std::string& script, const std::vector<std::string>& extra = {});
    // Runs the binary in the folder with exactly these arguments (after the optional
    // environment prefix, e.g. "env -u SDL_VIDEODRIVER DISPLAY=:5") and returns its exit
    // code (-1 when it did not exit normally).
    int run(const std::vector<std::string>& args, const std::string& envPrefix = "");
    // The same in two halves, so that several runs can go at once.
    void start(const std::vector<std::string>& args, const std::string& envPrefix = "");
    void startScript(const std::string& script, const std::vector<std::string>& extra = {});
    int finish();
    // The running binary's process (after start), or -1.
    [[nodiscard]] int pid() const { return pid_; }

    [[nodiscard]] const std::string& output() const { return output_; }
    [[nodiscard]] std::string path(const std::string& name) const { return dir_ + "/" + name; }
    [[nodiscard]] nlohmann::json readJson(const std::string& name) const;
    [[nodiscard]] std::string readFile(const std::string& name) const;

    static std::string binary();
    // Whether `path` appears within `seconds`.
    static bool waitForFile(const std::string& path, double seconds);
    // Whether a command of that name is on the PATH.
    static bool haveTool(const char* name);
    static std::string quote(const std::string& arg);

private:
    std::string dir_;
    std::string output_;
    int pid_ = -1;
};
