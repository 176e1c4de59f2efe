// The binary in a real X window (Xvfb), clicked with xdotool like a player's mouse.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "BinaryRun.h"

namespace {

// The shell's own lookup decides: command -v exits with 0 when it finds the name, and std::system
// hands that status back.
bool haveTool(const char* name) {
    const std::string command = std::string("command -v ") + name + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST(WindowSmokeTest, AClickInTheWindowReachesTheGame) {
    if (!haveTool("xvfb-run") || !haveTool("Xvfb") || !haveTool("xdotool")) {
        GTEST_SKIP() << "xvfb-run, Xvfb or xdotool is not installed";
    }
    constexpr int kWidth = 450;
    constexpr int kHeight = 975;
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);

    // Where the button is, from a headless run at the same size.
    BinaryRun layout("layout");
    ASSERT_EQ(layout.runScript("dump d.json\n", {"--size", size}), 0) << layout.output();
    const nlohmann::json dump = layout.readJson("d.json");
    ASSERT_FALSE(dump.is_discarded());
    double x = -1.0;
    double y = -1.0;
    // Dump rectangles are in layout units, 1125 across the width, so 450 / 1125 gives 0.4 pixels
    // per unit.
    const double pixelsPerUnit = kWidth / 1125.0;
    for (const auto& node : dump["nodes"]) {
        if (node.value("text", "") == "Play" && node["visible"]) {
            const auto& r = node["rect"];
            x = (r[0].get<double>() + r[2].get<double>() / 2) * pixelsPerUnit;
            // Dump y grows upwards while the mouse's y grows downwards, hence the subtraction. A
            // centre 1000 units up is 400 pixels up, which is y = 975 - 400 = 575.
            y = kHeight - (r[1].get<double>() + r[3].get<double>() / 2) * pixelsPerUnit;
        }
    }
    ASSERT_GE(x, 0.0) << "no Play button on the main menu";

    // The game says when its first screen is up (ready.json), then waits for the level list
    // that the click opens and dumps it.
    BinaryRun run("window");
    // The temporary stream closes at the end of the statement, so the script is fully on disk
    // before the shell starts.
    std::ofstream(run.path("script.txt")) << "waitfor scene MenuScene 20\nwait 0.2\n"
                                             "dump ready.json\n"
                                             "waitfor scene LevelScene 20\ndump clicked.json\n";
    // The game runs in the background while the shell waits up to 300 * 0.1 = 30 s for ready.json,
    // then finds the window and clicks. The closing wait makes the game's exit status the script's
    // own.
    std::ofstream(run.path("click.sh"))
        << "\"$1\" --size " << size << " --data-dir data --lang en --script script.txt"
        << " > app.txt 2>&1 &\n"
        << "pid=$!\n"
        << "n=0; while [ ! -f ready.json ] && [ $n -lt 300 ]; do sleep 0.1; n=$((n+1)); done\n"
        << "wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Cellwright$' | head -1)\n"
        << "[ -n \"$wid\" ] || { echo 'no window'; kill $pid; exit 3; }\n"
        << "xdotool mousemove --window \"$wid\" " << static_cast<int>(x) << " "
        << static_cast<int>(y) << " click 1\n"
        << "wait $pid\n";
    // Unsetting SDL_VIDEODRIVER stops an inherited setting from keeping SDL off the X server. The
    // screen is larger than the window, and timeout ends a hung run after 60 s.
    const std::string command = "cd " + BinaryRun::quote(run.path("")) +
                                " && env -u SDL_VIDEODRIVER timeout 60 xvfb-run -a -s "
                                "'-screen 0 1280x1400x24' sh click.sh " +
                                BinaryRun::quote(BinaryRun::binary()) + " > xvfb.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = run.readFile("xvfb.txt") + run.readFile("app.txt");
    // std::system returns a wait status, whose exit code has meaning only once WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(status)) << log;
    ASSERT_EQ(WEXITSTATUS(status), 0) << log;
    EXPECT_NE(log.find("Director: window 450x975"), std::string::npos) << log;

    const nlohmann::json clicked = run.readJson("clicked.json");
    ASSERT_FALSE(clicked.is_discarded()) << log;
    EXPECT_EQ(clicked["scene"], "LevelScene") << log;
}

}  // namespace
