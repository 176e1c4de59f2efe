// The desktop window in a real X server (Xvfb): its class is the launcher's, a stored window
// too large and off every display still opens, and the place a player left it at comes back
// unchanged over starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BinaryRun.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

// Seeds a window record in a data directory, then has a shell script start the game three times on
// that same directory inside a virtual X server. The first start is resized and moved with
// xdotool, and the other two are left alone. Each stop copies the directory, so the record can be
// read back as it stood after each run and compared with the place set once.
struct Window {
    int x = 0, y = 0, w = 0, h = 0, state = -1;
};

// Each key defaults to -1, so a value that was never stored can't pass for the expected 0 state or
// a real size. The store is a shared singleton: it is dropped after reading so that the next call,
// for another directory, gets a fresh one.
Window storedWindow(const std::string& dataDir) {
    cw::FileUtils::getInstance()->setWritablePath(dataDir);
    cw::UserDefault* store = cw::UserDefault::getInstance();
    const Window w{
        store->getIntegerForKey("cw_window_x", -1), store->getIntegerForKey("cw_window_y", -1),
        store->getIntegerForKey("cw_window_w", -1), store->getIntegerForKey("cw_window_h", -1),
        store->getIntegerForKey("cw_window_state", -1)};
    cw::UserDefault::destroyInstance();
    cw::FileUtils::getInstance()->setWritablePath("");
    return w;
}

TEST(WindowPlacementTest, AHugeStoredWindowOpensAndTheLeftPlaceDoesNotDrift) {
    if (!BinaryRun::haveTool("xvfb-run") || !BinaryRun::haveTool("Xvfb") ||
        !BinaryRun::haveTool("xdotool")) {
        GTEST_SKIP() << "xvfb-run, Xvfb or xdotool is not installed";
    }
    BinaryRun run("window");
    {
        // As a player gets it by resizing: larger than SDL makes, at a place on no display.
        cw::FileUtils::getInstance()->setWritablePath(run.path("data"));
        cw::UserDefault* store = cw::UserDefault::getInstance();
        // Adding any positive width to this x overflows an int.
        store->setIntegerForKey("cw_window_x", INT_MAX);
        store->setIntegerForKey("cw_window_y", 0);
        store->setIntegerForKey("cw_window_w", 100000);
        store->setIntegerForKey("cw_window_h", 100000);
        cw::UserDefault::destroyInstance();
        cw::FileUtils::getInstance()->setWritablePath("");
    }
    // start leaves pid and wid as shell variables, which stop and the xdotool lines use, so the
    // calls must alternate. The geometry is saved before any resize, and so shows what the game
    // chose itself. The wait for X=100 gives up after 50 tries of 0.1 s without failing; the
    // stored values checked later decide.
    std::ofstream(run.path("starts.sh"))
        << "start() {\n"
        << "  \"$1\" --data-dir data --lang en > \"app$2.txt\" 2>&1 &\n"
        << "  pid=$!\n"
        << "  wid=$(timeout 30 xdotool search --sync --onlyvisible --class "
           "'^org.cellwright.Cellwright$' | head -1)\n"
        << "  [ -n \"$wid\" ] || { echo \"no window at start $2\"; kill $pid; exit 3; }\n"
        << "  xdotool getwindowgeometry --shell \"$wid\" > \"geometry$2.txt\"\n"
        << "}\n"
        << "stop() { sleep 2; kill -TERM $pid; wait $pid; echo $? >> codes.txt; "
           "cp -r data \"data$1\"; }\n"
        << "start \"$1\" 1\n"
        << "xdotool windowsize \"$wid\" 500 800; sleep 1; xdotool windowmove \"$wid\" 100 150\n"
        << "n=0; until xdotool getwindowgeometry --shell \"$wid\" | grep -q '^X=100$' || "
           "[ $n -ge 50 ]; do sleep 0.1; n=$((n+1)); done\n"
        << "stop 1\n"
        << "start \"$1\" 2; stop 2\n"
        << "start \"$1\" 3; stop 3\n";
    // The cd makes the script's relative names, data among them, land in the run's directory. An
    // inherited SDL_VIDEODRIVER could keep SDL off the X server, so it is unset. Display numbers
    // run from 200 to 899: pid 1234 gives 734, and -a picks another if that is taken.
    const std::string command = "cd " + BinaryRun::quote(run.path("")) +
                                " && env -u SDL_VIDEODRIVER timeout 120 xvfb-run -a -n " +
                                std::to_string(200 + getpid() % 700) +
                                " -s "
                                "'-screen 0 1280x1024x24' sh starts.sh " +
                                BinaryRun::quote(BinaryRun::binary()) + " > xvfb.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = run.readFile("xvfb.txt") + run.readFile("app1.txt") +
                            run.readFile("app2.txt") + run.readFile("app3.txt");
    ASSERT_EQ(status, 0) << log;
    // The script's status is that of its last cp, so the game's own exit codes are checked here.
    EXPECT_EQ(run.readFile("codes.txt"), "0\n0\n0\n") << log;

    // The first start fitted the stored window to the screen.
    const std::string first = run.readFile("geometry1.txt");
    EXPECT_NE(first.find("WIDTH=1280"), std::string::npos) << first;
    EXPECT_NE(first.find("HEIGHT=1024"), std::string::npos) << first;

    // Made 500x800 at 100,150 once; two more starts leave it there.
    for (const char* data : {"data1", "data2", "data3"}) {
        SCOPED_TRACE(data);
        const Window w = storedWindow(run.path(data));
        EXPECT_EQ(w.x, 100);
        EXPECT_EQ(w.y, 150);
        EXPECT_EQ(w.w, 500);
        EXPECT_EQ(w.h, 800);
        EXPECT_EQ(w.state, 0);
    }
    EXPECT_NE(run.readFile("geometry3.txt").find("X=100"), std::string::npos)
        << run.readFile("geometry3.txt");
}

}  // namespace
