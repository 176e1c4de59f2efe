// print: a PDF of puzzles (a shipped level range or typed grids) with their names, several to a
// page, and small answer pages after them.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/SudokuShape.h"
#include "core/SudokuSolver.h"
#include "tools/Commands.h"
#include "tools/LevelLists.h"

namespace tools {
namespace {

struct PrintItem {
    std::string name;
    int mode = 0;
    std::string puzzle;
    std::string answer;
};

int usage() {
    std::fprintf(stderr,
                 "usage: cellwright-tools print [--size A4|letter] [--per-page 1|2|4|6] [-o FILE] "
                 "MODE DIFFICULTY FIRST[-LAST] | PUZZLE...\n");
    return 2;
}

const char* difficultyName(int difficulty) {
    static const char* const names[] = {"Easy", "Medium", "Hard", "Evil"};
    return difficulty >= 0 && difficulty < 4 ? names[difficulty] : "?";
}

// The board size of a grid-only string from its length; -1 when none fits.
int modeOfPuzzle(const std::string& puzzle) {
    for (int mode = 0; mode < 4; ++mode) {
        const int n = SudokuShape::forMode(mode).getSide();
        if (puzzle.size() == static_cast<size_t>(n * n)) {
            return mode;
        }
    }
    return -1;
}

// The number a cell character stands for (0 empty), read as the solver reads it.
int cellNumber(char c) {
    if (c == '.') {
        return 0;
    }
    return c < 'A' ? c - '0' : c - 'A' + 10;
}

std::string defaultFontPath() {
    const char* assets = std::getenv("CELLWRIGHT_ASSETS");
    const std::string root = assets != nullptr && *assets != '\0' ? assets : "assets";
    return root + "/fonts/font_latin.ttf";
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_show_text(cr, text.c_str());
}

// One board of side `size` at (x, y); `givens` marks the numbers of the puzzle, which an answer
// board shows in black and the rest in grey.
void drawBoard(cairo_t* cr, const PrintItem& item, const std::string& cells, double x, double y,
               double size, bool answer) {
    const SudokuShape& shape = SudokuShape::forMode(item.mode);
    const int n = shape.getSide();
    const double cell = size / n;
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int i = 0; i <= n; ++i) {
        const bool rowEdge = i % shape.getGroupHeight() == 0;
        const bool colEdge = i % shape.getGroupWidth() == 0;
        cairo_set_line_width(cr, rowEdge ? size / 120 : size / 400);
        cairo_move_to(cr, x, y + i * cell);
        cairo_line_to(cr, x + size, y + i * cell);
        cairo_stroke(cr);
        cairo_set_line_width(cr, colEdge ? size / 120 : size / 400);
        cairo_move_to(cr, x + i * cell, y);
        cairo_line_to(cr, x + i * cell, y + size);
        cairo_stroke(cr);
    }
    cairo_set_font_size(cr, cell * (n > 9 ? 0.5 : 0.62));
    for (int i = 0; i < n * n && i < static_cast<int>(cells.size()); ++i) {
        const int number = cellNumber(cells[static_cast<size_t>(i)]);
        if (number <= 0) {
            continue;
        }
        const bool given = cellNumber(item.puzzle[static_cast<size_t>(i)]) > 0;
        const double grey = answer && !given ? 0.45 : 0.0;
        cairo_set_source_rgb(cr, grey, grey, grey);
        centredText(cr, std::to_string(number), x + (i % n + 0.5) * cell, y + (i / n + 0.5) * cell);
    }
}

// Lays `items` out in `cols` x `rows` slots a page, each a name above a board.
void drawPages(cairo_t* cr, const std::vector<PrintItem>& items, double width, double height,
               int cols, int rows, bool answers) {
    const double margin = 36;
    const double slotW = (width - 2 * margin) / cols;
    const double slotH = (height - 2 * margin) / rows;
    const double title = std::min(slotH * 0.08, 16.0);
    const double gap = slotW * 0.06;
    const double board = std::min(slotW - gap, slotH - title * 2.2 - gap);
    const size_t perPage = static_cast<size_t>(cols * rows);
    for (size_t first = 0; first < items.size(); first += perPage) {
        if (answers) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_font_size(cr, 12);
            cairo_move_to(cr, margin, margin * 0.7);
            cairo_show_text(cr, "Answers");
        }
        for (size_t k = 0; k < perPage && first + k < items.size(); ++k) {
            const PrintItem& item = items[first + k];
            const double sx = margin + static_cast<double>(k % static_cast<size_t>(cols)) * slotW;
            const double sy = margin + static_cast<double>(k / static_cast<size_t>(cols)) * slotH;
            const double bx = sx + (slotW - board) / 2;
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_font_size(cr, title);
            centredText(cr, item.name, sx + slotW / 2, sy + title);
            drawBoard(cr, item, answers ? item.answer : item.puzzle, bx, sy + title * 2.2, board,
                      answers);
        }
        cairo_show_page(cr);
    }
}

// FIRST or FIRST-LAST, level numbers from 1.
bool parseRange(const std::string& text, long long& first, long long& last) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        return parseInt(text, first) && (last = first, true);
    }
    return parseInt(text.substr(0, dash), first) && parseInt(text.substr(dash + 1), last);
}

bool collectLevels(const Args& args, std::vector<PrintItem>& items) {
    long long mode = 0;
    long long difficulty = 0;
    long long first = 0;
    long long last = 0;
    if (args.size() != 3 || !parseInt(args[0], mode) || !parseInt(args[1], difficulty) ||
        !parseRange(args[2], first, last)) {
        return false;
    }
    const LevelList* list = nullptr;
    for (const LevelList& l : getLevelLists()) {
        if (l.mode == mode && l.difficulty == difficulty) {
            list = &l;
        }
    }
    if (list == nullptr || first < 1 || last < first || last > list->count) {
        return false;
    }
    int files = 0;
    const std::vector<ShippedLevel> levels =
        readShippedList(getDefaultLevelFolder(), list->mode, list->difficulty, files);
    const int n = SudokuShape::forMode(list->mode).getSide();
    for (long long i = first; i <= last; ++i) {
        if (i > static_cast<long long>(levels.size()) ||
            levels[static_cast<size_t>(i - 1)].fields < 3) {
            std::fprintf(stderr, "level %lld is missing from the level files\n", i);
            return false;
        }
        const ShippedLevel& level = levels[static_cast<size_t>(i - 1)];
        items.push_back({std::to_string(n) + "x" + std::to_string(n) + " " +
                             difficultyName(list->difficulty) + " " + std::to_string(i),
                         list->mode, level.puzzle, level.answer});
    }
    return true;
}

bool collectPuzzles(const Args& args, std::vector<PrintItem>& items) {
    for (size_t i = 0; i < args.size(); ++i) {
        const int mode = modeOfPuzzle(args[i]);
        if (mode < 0) {
            std::fprintf(stderr, "puzzle %zu is not a whole grid\n", i + 1);
            return false;
        }
        const std::vector<std::string> answers = SudokuSolver::solveSudokuPuzzle(args[i], mode);
        if (answers.size() != 1) {
            std::fprintf(stderr, "puzzle %zu has %s\n", i + 1,
                         answers.empty() ? "no answer" : "more than one answer");
            return false;
        }
        const int n = SudokuShape::forMode(mode).getSide();
        items.push_back(
            {std::to_string(n) + "x" + std::to_string(n) + " Puzzle " + std::to_string(i + 1), mode,
             args[i], answers[0]});
    }
    return !items.empty();
}

}  // namespace

int runPrint(const Args& argsIn) {
    Args args = argsIn;
    const std::string size = takeOption(args, "--size", "A4");
    const std::string perPageText = takeOption(args, "--per-page", "6");
    const std::string out = takeOption(args, "-o", "puzzles.pdf");
    double width = 0;
    double height = 0;
    if (size == "A4") {
        width = 595.276;
        height = 841.89;
    } else if (size == "letter") {
        width = 612;
        height = 792;
    } else {
        return usage();
    }
    int cols = 0;
    int rows = 0;
    if (perPageText == "1" || perPageText == "2") {
        cols = 1;
        rows = perPageText == "1" ? 1 : 2;
    } else if (perPageText == "4" || perPageText == "6") {
        cols = 2;
        rows = perPageText == "4" ? 2 : 3;
    } else {
        return usage();
    }
    if (args.empty()) {
        return usage();
    }
    std::vector<PrintItem> items;
    const bool isList = args[0].size() == 1;
    if (!(isList ? collectLevels(args, items) : collectPuzzles(args, items))) {
        return isList ? usage() : 1;
    }

    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    const std::string fontPath = defaultFontPath();
    if (FT_Init_FreeType(&ft) != 0 || FT_New_Face(ft, fontPath.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "cannot load the font %s\n", fontPath.c_str());
        if (ft != nullptr) {
            FT_Done_FreeType(ft);
        }
        return 1;
    }
    cairo_surface_t* surface = cairo_pdf_surface_create(out.c_str(), width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_set_font_face(cr, font);
    drawPages(cr, items, width, height, cols, rows, false);
    drawPages(cr, items, width, height, 4, 5, true);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // The face is released after cairo's last reference to the font.
    cairo_font_face_destroy(font);
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %zu puzzles\n", out.c_str(), items.size());
    return 0;
}

}  // namespace tools
