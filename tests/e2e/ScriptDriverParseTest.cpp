/*
 * Checks how script text becomes a list of commands; nothing is played here. ScriptParser::parse
 * takes the whole text and fills a vector of ScriptDriver::Command, where op says which of the
 * other fields carry the arguments. The accepted forms come first, compared field by field, then
 * the refused ones. A refused script must leave the vector empty and give an error that starts
 * with the line's number.
 */
#include <gtest/gtest.h>

#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"
#include "core/SudokuDefines.h"
#include "shell/Navigator.h"

namespace {

using Op = ScriptDriver::Op;

TEST(ScriptDriverParseTest, ReadsEveryCommand) {
    // The text also covers the loose parts of the format: a comment, an empty line, leading
    // spaces, a carriage return before the line end, and a last line without a newline.
    const std::string script =
        "# a comment\n"
        "\n"
        "tap 562.5 1428\n"
        "  press -10 20.25\r\n"
        "move 30 40\n"
        "release 30 40\n"
        "key back\n"
        "key q\n"
        "wait 0.5\n"
        "waitfor text \"Say \\\"hi\\\" \\\\ now\" 2\n"
        "waitfor scene StartScene\n"
        "screenshot \"/tmp/a b.png\"\n"
        "dump out.json\n"
        "host reward ok\n"
        "host reward fail\n"
        "host exit yes\n"
        "expect text Hints:\n"
        "expect notext \"\"\n"
        "expect scene StartScene\n"
        "expect clipboard \"x y\"\n"
        "tap text \"OK\"\n"
        "sleep 0.25\n"
        "resize 768 1024\n"
        "memory mem.jsonl\n"
        "quit";
    std::vector<ScriptDriver::Command> c;
    std::string error;
    ASSERT_TRUE(ScriptParser::parse(script, c, error)) << error;
    // The second word can choose the op: "tap text" is not Op::Tap, and "waitfor text" and
    // "waitfor scene" differ. The two "host reward" lines share one op and are told apart by their
    // yes field.
    const std::vector<Op> ops = {Op::Tap,          Op::Press,       Op::Move,
                                 Op::Release,      Op::Key,         Op::Key,
                                 Op::Wait,         Op::WaitForText, Op::WaitForScene,
                                 Op::Screenshot,   Op::Dump,        Op::HostReward,
                                 Op::HostReward,   Op::HostExit,    Op::ExpectText,
                                 Op::ExpectNoText, Op::ExpectScene, Op::ExpectClipboard,
                                 Op::TapText,      Op::Sleep,       Op::Resize,
                                 Op::Memory,       Op::Quit};
    ASSERT_EQ(c.size(), ops.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(c[i].op, ops[i]) << "command " << i;
    }
    EXPECT_EQ(c[0].line, 3);
    EXPECT_FLOAT_EQ(c[0].point.x, 562.5f);
    EXPECT_FLOAT_EQ(c[1].point.x, -10.f);
    EXPECT_FLOAT_EQ(c[1].point.y, 20.25f);
    EXPECT_EQ(c[4].key, cw::KeyCode::Back);
    // Letter keys follow one another from A, and q is the 17th letter, hence A + 16.
    EXPECT_EQ(static_cast<int>(c[5].key), static_cast<int>(cw::KeyCode::A) + 16);
    EXPECT_DOUBLE_EQ(c[6].seconds, 0.5);
    EXPECT_EQ(c[7].text, "Say \"hi\" \\ now");
    EXPECT_DOUBLE_EQ(c[7].seconds, 2.0);
    EXPECT_DOUBLE_EQ(c[8].seconds, ScriptDriver::DEFAULT_WAITFOR_SECONDS);
    EXPECT_EQ(c[9].text, "/tmp/a b.png");
    EXPECT_TRUE(c[11].yes);
    EXPECT_FALSE(c[12].yes);
    // An empty quoted text is accepted here, while an empty file name for dump is refused further
    // down.
    EXPECT_EQ(c[15].text, "");
    EXPECT_EQ(c[18].text, "OK");
    EXPECT_EQ(c[18].line, 21);
    EXPECT_DOUBLE_EQ(c[19].seconds, 0.25);
    EXPECT_EQ(c[20].width, 768);
    EXPECT_EQ(c[20].height, 1024);
    EXPECT_EQ(c[21].text, "mem.jsonl");
}

TEST(ScriptDriverParseTest, KeysTakeModifiersAndHoldTakesATime) {
    struct Row {
        const char* line;
        cw::KeyCode key;
        // The flags stand in the order ctrl, shift, alt.
        cw::KeyModifiers modifiers;
    };
    const auto letter = [](char l) {
        return static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + (l - 'a'));
    };
    // The order in which modifiers are written makes no difference, and "escape" gives the same
    // key as "back".
    const Row rows[] = {
        {"key z", letter('z'), {}},
        {"key ctrl+z", letter('z'), {true, false, false}},
        {"key ctrl+y", letter('y'), {true, false, false}},
        {"key ctrl+shift+z", letter('z'), {true, true, false}},
        {"key shift+ctrl+z", letter('z'), {true, true, false}},
        {"key shift+4",
         static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::Digit0) + 4),
         {false, true, false}},
        {"key alt+left", cw::KeyCode::Left, {false, false, true}},
        {"key shift+tab", cw::KeyCode::Tab, {false, true, false}},
        {"key escape", cw::KeyCode::Back, {}},
        {"key home", cw::KeyCode::Home, {}},
        {"key end", cw::KeyCode::End, {}},
        {"key pageup", cw::KeyCode::PageUp, {}},
        {"key pagedown", cw::KeyCode::PageDown, {}},
        {"key f1", cw::KeyCode::F1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        std::vector<ScriptDriver::Command> c;
        std::string error;
        ASSERT_TRUE(ScriptParser::parse(row.line, c, error)) << error;
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0].key, row.key);
        EXPECT_EQ(c[0].modifiers, row.modifiers);
    }
    std::vector<ScriptDriver::Command> c;
    std::string error;
    ASSERT_TRUE(ScriptParser::parse("hold 10 20.5 0.4", c, error)) << error;
    EXPECT_EQ(c[0].op, ScriptDriver::Op::Hold);
    EXPECT_FLOAT_EQ(c[0].point.y, 20.5f);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.4);

    // The vector from the hold line is passed in again and must end with four commands, so parse
    // replaces old contents instead of adding to them. A stick push has its own op and keeps its
    // direction in point, left being x = -1.
    ASSERT_TRUE(ScriptParser::parse("pad a\npad dpup\npad rb\npad stick left", c, error)) << error;
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].op, ScriptDriver::Op::Pad);
    EXPECT_EQ(c[0].pad, cw::PadButton::A);
    EXPECT_EQ(c[1].pad, cw::PadButton::Up);
    EXPECT_EQ(c[2].pad, cw::PadButton::RightShoulder);
    EXPECT_EQ(c[3].op, ScriptDriver::Op::PadStick);
    EXPECT_FLOAT_EQ(c[3].point.x, -1.f);
}

TEST(ScriptDriverParseTest, OpenTakesAScreenAndTheSolverASize) {
    std::vector<ScriptDriver::Command> c;
    std::string error;
    ASSERT_TRUE(
        ScriptParser::parse("open start\nopen solver\nopen solver 12x12\ntap key btn_ok", c, error))
        << error;
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].op, Op::Open);
    EXPECT_EQ(c[0].screen, static_cast<int>(Screen::Start));
    EXPECT_EQ(c[1].screen, static_cast<int>(Screen::Solver));
    // "open solver" without a size means 9x9. "tap key" puts the key's name in the text field, as
    // "tap text" does with its caption.
    EXPECT_EQ(c[1].mode, MODE_9X9);
    EXPECT_EQ(c[2].mode, MODE_12X12);
    EXPECT_EQ(c[3].op, Op::TapKey);
    EXPECT_EQ(c[3].text, "btn_ok");
}

TEST(ScriptDriverParseTest, StopsAtTheFirstUnreadableLine) {
    struct Row {
        const char* line;
        const char* why;
    };
    // Some rows sit at the edge of a range: 3601 seconds is too long, and a width of 0 or a height
    // of 16385 is refused. "inf" and "nan" would pass a plain conversion to double, so they have
    // rows of their own.
    const Row rows[] = {
        {"tap 1", "usage: tap"},
        {"tap x 2", "expected two numbers"},
        {"tap 1 inf", "expected two numbers"},
        {"key nosuch", "unknown key"},
        {"key meta+z", "unknown modifier"},
        {"key ctrl+", "unknown key"},
        {"key ctrl+nosuch", "unknown key"},
        {"hold 1 2", "usage: hold"},
        {"hold 1 2 -1", "expected seconds"},
        {"key", "usage: key"},
        {"wait -1", "expected seconds"},
        {"wait 3601", "expected seconds"},
        {"wait nan", "expected seconds"},
        {"sleep", "usage: sleep"},
        {"sleep -2", "expected seconds"},
        {"waitfor text", "usage: waitfor"},
        {"waitfor label x", "usage: waitfor"},
        {"expect text \"open", "unterminated"},
        {"expect text \"a\\n\"", "bad escape"},
        {"expect text \"a\"b", "after a closing quote"},
        {"expect nothing x", "usage: expect"},
        {"host reward maybe", "usage: host"},
        {"host exit", "usage: host"},
        {"screenshot", "usage: screenshot"},
        {"dump \"\"", "empty file name"},
        {"resize 540", "usage: resize"},
        {"resize 540.5 1170", "whole pixel counts"},
        {"resize 0 1170", "whole pixel counts"},
        {"resize 540 16385", "whole pixel counts"},
        {"memory", "usage: memory"},
        {"quit now", "usage: quit"},
        {"frobnicate 1 2", "unknown command 'frobnicate'"},
        {"open", "usage: open"},
        {"open nowhere", "usage: open"},
        {"open menu 9x9", "usage: open"},
        {"open solver 5x5", "unknown board size"},
        {"tap key", "usage: tap"},
        {"pad", "usage: pad"},
        {"pad z", "unknown pad button"},
        {"pad stick sideways", "unknown stick side"},
    };
    for (const Row& row : rows) {
        std::vector<ScriptDriver::Command> c;
        std::string error;
        const std::string script = "# lead\n\nwait 1\n" + std::string(row.line) + "\nquit\n";
        EXPECT_FALSE(ScriptParser::parse(script, c, error)) << row.line;
        // Searching backwards from position 0 can match only at the start, so this tests how the
        // message begins.
        EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << row.line << " -> " << error;
        EXPECT_NE(error.find(row.why), std::string::npos) << row.line << " -> " << error;
        // Even the readable "wait 1" must be gone, so that half a script is never handed on.
        EXPECT_TRUE(c.empty()) << row.line;
    }
}

}  // namespace
