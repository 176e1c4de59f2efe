/*
 * Turns the text of a script into the commands that ScriptDriver runs, all or nothing. The text is
 * cut into lines, a line into words, and the first word selects the branch that checks the rest
 * and fills the fields its operation uses. Ranges and names are checked here, so mistakes in
 * spelling or number are reported before anything runs. A failing step returns false with a reason
 * in `why`, and the outermost function puts the line number in front of it.
 */
#include "app/ScriptParser.h"

#include <cmath>
#include <unordered_map>

#include "core/BoardSize.h"
#include "core/SudokuDefines.h"
#include "engine/base/DecimalText.h"
#include "shell/Navigator.h"

namespace {

// Splits a line into words; a quoted word may hold spaces, \" and \\. False (with the
// reason) for an unterminated quote or a bad escape.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
    // Each round of the loop starts at a blank or at the first character of a word.
    size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a blank, so scripts with CRLF line ends parse the same way.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        // A quote is special only at the start of a word; inside a bare word it is an ordinary
        // character. The pair "" gives an empty word, which still counts as an argument.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // The bounds test comes first because the backslash may be the last character
                    // of the line. After it only a quote or another backslash is accepted, and
                    // that character alone goes into the word.
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        why = "bad escape in a quoted text (only \\\" and \\\\)";
                        return false;
                    }
                    word += line[i++];
                } else {
                    word += c;
                }
            }
            if (!closed) {
                why = "unterminated quoted text";
                return false;
            }
            // Without this check "a"b would quietly become the two words a and b.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                why = "text after a closing quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool parseNumber(const std::string& word, double& value) {
    return cw::DecimalText::parse(word, value);
}

// Names are matched exactly, in lower case: the table first, then single letters and digits. `key`
// is left alone when nothing matches.
bool parseKey(const std::string& name, cw::KeyCode& key) {
    static const std::unordered_map<std::string, cw::KeyCode> named = {
        {"back", cw::KeyCode::Back},         {"escape", cw::KeyCode::Back},
        {"enter", cw::KeyCode::Enter},       {"space", cw::KeyCode::Space},
        {"tab", cw::KeyCode::Tab},           {"backspace", cw::KeyCode::Backspace},
        {"menu", cw::KeyCode::Menu},         {"left", cw::KeyCode::Left},
        {"right", cw::KeyCode::Right},       {"up", cw::KeyCode::Up},
        {"down", cw::KeyCode::Down},         {"home", cw::KeyCode::Home},
        {"end", cw::KeyCode::End},           {"pageup", cw::KeyCode::PageUp},
        {"pagedown", cw::KeyCode::PageDown}, {"f1", cw::KeyCode::F1},
    };
    if (auto it = named.find(name); it != named.end()) {
        key = it->second;
        return true;
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        // Needs the letter codes to be consecutive from A, as 'c' becomes A + 2. The digits below
        // need the same from Digit0.
        key = static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + (name[0] - 'a'));
        return true;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        key = static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::Digit0) + (name[0] - '0'));
        return true;
    }
    return false;
}

// A point in design units from two words.
bool parsePoint(const std::string& xWord, const std::string& yWord, cw::Vec2& point,
                std::string& why) {
    double x = 0.0;
    double y = 0.0;
    if (!parseNumber(xWord, x) || !parseNumber(yWord, y)) {
        why = "expected two numbers (design units), got '" + xWord + " " + yWord + "'";
        return false;
    }
    point = cw::Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

bool parseSeconds(const std::string& word, double& seconds, std::string& why) {
    // Both ends are allowed. The upper limit is also spelled out in the message, so the two must
    // change together. At 60 frames a second it bounds a wait to 216000 frames.
    if (!parseNumber(word, seconds) || seconds < 0.0 || seconds > ScriptDriver::MAX_WAIT_SECONDS) {
        why = "expected seconds from 0 to 3600, got '" + word + "'";
        return false;
    }
    return true;
}

// One line's words to a command; false with the reason.
bool parseCommand(const std::vector<std::string>& w, ScriptDriver::Command& c, std::string& why) {
    using Op = ScriptDriver::Op;
    // Needs at least one word. The caller skips blank lines, and any other line yields one or more
    // words or an error.
    const std::string& name = w[0];
    // Counts the words after the command name. It has to pass before w[1] and later words are
    // read, which is why the calls below put it first in their && chains.
    auto arity = [&](size_t n, const std::string& usage) {
        if (w.size() != n + 1) {
            why = "usage: " + usage;
            return false;
        }
        return true;
    };
    static const std::unordered_map<std::string, Op> pointOps = {
        {"tap", Op::Tap}, {"press", Op::Press}, {"move", Op::Move}, {"release", Op::Release}};
    // Comes before the point commands, because "tap text Play" has as many words as "tap 100 200"
    // and would otherwise be refused for not holding numbers.
    if (name == "tap" && w.size() == 3 && (w[1] == "text" || w[1] == "key")) {
        c.op = w[1] == "text" ? Op::TapText : Op::TapKey;
        c.text = w[2];
        return true;
    }
    if (auto it = pointOps.find(name); it != pointOps.end()) {
        // The operation is set before the arguments are checked. A failed command is thrown away
        // by the caller, so a half-filled one does not get out.
        c.op = it->second;
        return arity(2, "tap X Y | tap text \"T\" | tap key KEY | press|move|release X Y") &&
               parsePoint(w[1], w[2], c.point, why);
    }
    if (name == "key") {
        c.op = Op::Key;
        if (!arity(1, "key back|NAME|ctrl+shift+alt+NAME")) {
            return false;
        }
        // Modifiers first, joined by "+", held while the key goes down and up.
        std::string rest = w[1];
        // Takes one modifier a round: "ctrl+shift+z" sets ctrl, then shift, and leaves "z" as the
        // key. A plus sign with nothing after it ends the loop and stays in `rest`, so "ctrl+" is
        // then refused as an unknown key.
        for (size_t plus = rest.find('+'); plus != std::string::npos && plus + 1 < rest.size();
             plus = rest.find('+')) {
            const std::string modifier = rest.substr(0, plus);
            if (modifier == "ctrl") {
                c.modifiers.ctrl = true;
            } else if (modifier == "shift") {
                c.modifiers.shift = true;
            } else if (modifier == "alt") {
                c.modifiers.alt = true;
            } else {
                why = "unknown modifier '" + modifier + "' (ctrl, shift, alt)";
                return false;
            }
            rest = rest.substr(plus + 1);
        }
        if (!parseKey(rest, c.key)) {
            why = "unknown key '" + rest + "'";
            return false;
        }
        return true;
    }
    if (name == "pad") {
        static const std::unordered_map<std::string, cw::PadButton> buttons = {
            {"a", cw::PadButton::A},
            {"b", cw::PadButton::B},
            {"x", cw::PadButton::X},
            {"y", cw::PadButton::Y},
            {"back", cw::PadButton::Back},
            {"start", cw::PadButton::Start},
            {"lb", cw::PadButton::LeftShoulder},
            {"rb", cw::PadButton::RightShoulder},
            {"dpup", cw::PadButton::Up},
            {"dpdown", cw::PadButton::Down},
            {"dpleft", cw::PadButton::Left},
            {"dpright", cw::PadButton::Right},
        };
        // Up is negative y here, the opposite of design points, whose origin is at the bottom
        // left.
        static const std::unordered_map<std::string, cw::Vec2> sides = {
            {"left", cw::Vec2(-1.f, 0.f)},
            {"right", cw::Vec2(1.f, 0.f)},
            {"up", cw::Vec2(0.f, -1.f)},
            {"down", cw::Vec2(0.f, 1.f)},
        };
        // Handled before the button form, which allows a single argument and would reject the
        // extra word.
        if (w.size() == 3 && w[1] == "stick") {
            c.op = Op::PadStick;
            auto it = sides.find(w[2]);
            if (it == sides.end()) {
                why = "unknown stick side '" + w[2] + "' (left, right, up, down)";
                return false;
            }
            // The direction travels in `point`, which the driver passes on as the stick's
            // position.
            c.point = it->second;
            return true;
        }
        c.op = Op::Pad;
        if (!arity(1, "pad BUTTON | pad stick SIDE")) {
            return false;
        }
        auto it = buttons.find(w[1]);
        if (it == buttons.end()) {
            why = "unknown pad button '" + w[1] +
                  "' (a, b, x, y, back, start, lb, rb, dpup, dpdown, dpleft, dpright)";
            return false;
        }
        c.pad = it->second;
        return true;
    }
    if (name == "hold") {
        c.op = Op::Hold;
        return arity(3, "hold X Y SECONDS") && parsePoint(w[1], w[2], c.point, why) &&
               parseSeconds(w[3], c.seconds, why);
    }
    if (name == "wait" || name == "sleep") {
        c.op = name == "wait" ? Op::Wait : Op::Sleep;
        return arity(1, name == "wait" ? "wait SECONDS" : "sleep SECONDS") &&
               parseSeconds(w[1], c.seconds, why);
    }
    if (name == "open") {
        static const std::unordered_map<std::string, Screen> screens = {
            {"start", Screen::Start},
            {"menu", Screen::Menu},
            {"levels", Screen::Level},
            {"game", Screen::Game},
            {"help", Screen::Help},
            {"settings", Screen::Settings},
            {"statistics", Screen::Statistics},
            {"solver", Screen::Solver}};
        c.op = Op::Open;
        // A missing screen name is treated like an unknown one, so both end in the usage message
        // and w[1] is not read when absent.
        const auto screen = w.size() >= 2 ? screens.find(w[1]) : screens.end();
        // A size is accepted for the solver alone: "open solver 6x6" is valid, "open game 6x6" is
        // not.
        if (screen == screens.end() || w.size() > 3 ||
            (w.size() == 3 && screen->second != Screen::Solver)) {
            why =
                "usage: open start|menu|levels|game|help|settings|statistics | open solver "
                "[SIZE]";
            return false;
        }
        c.screen = static_cast<int>(screen->second);
        // The mode when no size is given, set for the other screens as well.
        c.mode = MODE_9X9;
        if (w.size() == 3) {
            const BoardSize* size = BoardSize::named(w[2]);
            if (size == nullptr) {
                std::string names;
                // The names in the message come from the list of shown sizes, so the text follows
                // that list when it changes.
                for (const BoardSize* row : BoardSize::shown()) {
                    names += (names.empty() ? "" : ", ") + std::string(row->name);
                }
                why = "unknown board size '" + w[2] + "' (" + names + ")";
                return false;
            }
            c.mode = size->mode;
        }
        return true;
    }
    if (name == "waitfor") {
        if (w.size() < 3 || w.size() > 4 || (w[1] != "text" && w[1] != "scene")) {
            why = "usage: waitfor text \"T\" [SECONDS] | waitfor scene CLASS [SECONDS]";
            return false;
        }
        c.op = w[1] == "text" ? Op::WaitForText : Op::WaitForScene;
        c.text = w[2];
        c.seconds = ScriptDriver::DEFAULT_WAITFOR_SECONDS;
        // The default set above stands unless a fourth word replaces it; that word must pass the
        // same range check as other durations.
        return w.size() == 3 || parseSeconds(w[3], c.seconds, why);
    }
    if (name == "resize") {
        c.op = Op::Resize;
        if (!arity(2, "resize W H")) {
            return false;
        }
        double width = 0.0;
        double height = 0.0;
        // Parsed as doubles so that a fraction such as 800.5 can be recognised and refused. The
        // range is checked before the casts below, so the values fit an int.
        if (!parseNumber(w[1], width) || !parseNumber(w[2], height) || width < 1.0 ||
            height < 1.0 || width > 16384.0 || height > 16384.0 || width != std::floor(width) ||
            height != std::floor(height)) {
            why =
                "expected two whole pixel counts from 1 to 16384, got '" + w[1] + " " + w[2] + "'";
            return false;
        }
        c.width = static_cast<int>(width);
        c.height = static_cast<int>(height);
        return true;
    }
    if (name == "screenshot" || name == "dump" || name == "memory") {
        c.op = name == "dump" ? Op::Dump : name == "memory" ? Op::Memory : Op::Screenshot;
        if (!arity(1, name + " FILE")) {
            return false;
        }
        // Reachable through a quoted "", which passes the word count.
        if (w[1].empty()) {
            why = "empty file name";
            return false;
        }
        c.text = w[1];
        return true;
    }
    if (name == "host") {
        // The accepted words are spelled out for both forms, so a wrong count, an unknown subject
        // or an unknown answer falls through to the one usage message.
        if (w.size() == 3 && w[1] == "reward" && (w[2] == "ok" || w[2] == "fail")) {
            c.op = Op::HostReward;
            c.yes = w[2] == "ok";
            return true;
        }
        if (w.size() == 3 && w[1] == "exit" && (w[2] == "yes" || w[2] == "no")) {
            c.op = Op::HostExit;
            c.yes = w[2] == "yes";
            return true;
        }
        why = "usage: host reward ok|fail | host exit yes|no";
        return false;
    }
    if (name == "expect") {
        static const std::unordered_map<std::string, Op> kinds = {
            {"text", Op::ExpectText},
            {"notext", Op::ExpectNoText},
            {"scene", Op::ExpectScene},
            {"clipboard", Op::ExpectClipboard}};
        // A wrong word count is folded into "not found". The kinds share one shape, with a single
        // argument kept in `text`, so a new kind of that shape needs only a table entry here.
        auto it = w.size() == 3 ? kinds.find(w[1]) : kinds.end();
        if (it == kinds.end()) {
            why = "usage: expect text|notext|clipboard \"T\" | expect scene CLASS";
            return false;
        }
        c.op = it->second;
        c.text = w[2];
        return true;
    }
    if (name == "quit") {
        c.op = Op::Quit;
        return arity(0, "quit");
    }
    why = "unknown command '" + name + "'";
    return false;
}

}  // namespace

// A script that is empty or holds nothing but comments succeeds with no commands. `error` is
// written only on failure.
bool ScriptParser::parse(const std::string& script, std::vector<ScriptDriver::Command>& commands,
                         std::string& error) {
    using Command = ScriptDriver::Command;
    commands.clear();
    int number = 0;
    size_t start = 0;
    // The <= lets the text after the last newline count as a line, empty or not. For "quit" the
    // end is 4 and the next start 5, past the size of 4, so the loop stops; "quit\n" gives one
    // more, empty line, which is skipped.
    while (start <= script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string::npos) {
            end = script.size();
        }
        const std::string line = script.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // lines of the script.
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        // A comment may be indented but must have its line to itself: a '#' after a command is
        // read as one more argument.
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::vector<std::string> words;
        std::string why;
        Command command;
        command.line = number;
        if (!splitWords(line, words, why) || !parseCommand(words, command, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            // The commands already parsed are dropped too, so a caller cannot run the first part
            // of a faulty script.
            commands.clear();
            return false;
        }
        commands.push_back(std::move(command));
    }
    return true;
}
