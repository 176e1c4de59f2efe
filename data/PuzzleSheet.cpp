/*
 * Draws a list of Sudoku boards into an in-memory PDF with cairo and saves those bytes to disk.
 * render runs drawPages twice on one cairo context, first for the puzzles and then for the
 * answers. Both writing methods call render before they open a file, so a failed render leaves the
 * disk untouched. The static functions need no sheet: they build board names through a caller's
 * text lookup and pick a font path for a language. With CW_NO_PDF defined the drawing code drops
 * out and render only reports an error.
 */
#include "data/PuzzleSheet.h"

#ifndef CW_NO_PDF
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/BoardSize.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"

namespace {

// In PDF points, 72 to the inch, so half an inch on each side.
constexpr double kMargin = 36;
// Answer pages use this fixed layout whatever the constructor's perPage was.
constexpr int kAnswerCols = 4;
constexpr int kAnswerRows = 5;
// Enough tries for a folder full of earlier prints of one puzzle.
constexpr int kMaxCopies = 1000;

// Positions past the end of a short text count as empty, so a puzzle without an answer text gets a
// blank answer board.
int cellNumber(const std::string& cells, int i) {
    return i < static_cast<int>(cells.size())
               ? SudokuUtils::convertSudokuCharToNum(cells[static_cast<size_t>(i)])
               : 0;
}

#ifndef CW_NO_PDF
void centredText(cairo_t* cr, const std::string& text, double cx, double cy) {
    // cairo draws from a point on the baseline, not from the corner of the text's box, so the
    // bearings are taken off as well. With height 10, y_bearing -10 and cy 50 the baseline lands
    // at 55 and the ink covers 45 to 55.
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_show_text(cr, text.c_str());
}

// One board of side `size` at (x, y); on an answer board the numbers that were not given
// are grey.
void drawBoard(cairo_t* cr, const PuzzleSheet::Puzzle& puzzle, double x, double y, double size,
               bool answer) {
    const SudokuShape& shape = SudokuShape::forMode(puzzle.mode);
    const int n = shape.getSide();
    const double cell = size / n;
    cairo_set_source_rgb(cr, 0, 0, 0);
    // n cells need n + 1 lines, hence the inclusive bound. Group height spaces the heavy
    // horizontal lines and group width the heavy vertical ones: on a side of 6 with groups 2 high
    // and 3 wide, they fall at 0, 2, 4, 6 and at 0, 3, 6.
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
    const std::string& cells = answer ? puzzle.answer : puzzle.grid;
    for (int i = 0; i < n * n; ++i) {
        const int number = cellNumber(cells, i);
        if (number <= 0) {
            continue;
        }
        // Whether a number was given is looked up in the grid text at the same index, so grid and
        // answer must share one cell order.
        const double grey = answer && cellNumber(puzzle.grid, i) <= 0 ? 0.45 : 0.0;
        cairo_set_source_rgb(cr, grey, grey, grey);
        // As the board shows them: 10 to 12 are A to C.
        centredText(cr, SudokuUtils::convertSudokuNumToStr(number), x + (i % n + 0.5) * cell,
                    y + (i / n + 0.5) * cell);
    }
}

// Lays the puzzles out in `cols` x `rows` slots a page, each a name above a board.
void drawPages(cairo_t* cr, const std::vector<PuzzleSheet::Puzzle>& puzzles, double width,
               double height, int cols, int rows, const std::string* answersTitle) {
    // The title pointer doubles as the switch: null draws the grids, non-null draws the answers
    // under a heading.
    const bool answers = answersTitle != nullptr;
    const double slotW = (width - 2 * kMargin) / cols;
    const double slotH = (height - 2 * kMargin) / rows;
    const double title = std::min(slotH * 0.08, 16.0);
    const double gap = slotW * 0.06;
    // The board is square, so it takes the smaller of the width and height left in the slot. On A4
    // with 2 x 3 slots, a slot is about 261.6 by 256.6, the title 16 and the gap 15.7, which gives
    // min(245.9, 205.7) = 205.7.
    const double board = std::min(slotW - gap, slotH - title * 2.2 - gap);
    const size_t perPage = static_cast<size_t>(cols * rows);
    // With no puzzles the body never runs and no page is shown. Seven puzzles at six a page give
    // two pages, the second holding one board.
    for (size_t first = 0; first < puzzles.size(); first += perPage) {
        if (answers) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_font_size(cr, 12);
            cairo_move_to(cr, kMargin, kMargin * 0.7);
            cairo_show_text(cr, answersTitle->c_str());
        }
        for (size_t k = 0; k < perPage && first + k < puzzles.size(); ++k) {
            const PuzzleSheet::Puzzle& puzzle = puzzles[first + k];
            // Slots fill left to right, then down: with two columns, k = 3 is column 1 of row 1.
            const double sx = kMargin + static_cast<double>(k % static_cast<size_t>(cols)) * slotW;
            const double sy = kMargin + static_cast<double>(k / static_cast<size_t>(cols)) * slotH;
            // Set again for every name, because drawBoard leaves behind its own font size and the
            // colour of its last number.
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_font_size(cr, title);
            centredText(cr, puzzle.name, sx + slotW / 2, sy + title);
            drawBoard(cr, puzzle, sx + (slotW - board) / 2, sy + title * 2.2, board, answers);
        }
        cairo_show_page(cr);
    }
}

// cairo hands over the document in pieces through this callback. The closure is render's output
// vector, which must stay alive until the surface is finished.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
#endif

std::string sideName(int mode) {
    const int n = SudokuShape::forMode(mode).getSide();
    return std::to_string(n) + "x" + std::to_string(n);
}

// Writes all of `bytes` to a file opened by `file`, and closes it.
bool writeAll(std::FILE* file, const std::vector<unsigned char>& bytes) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, which is why fclose stands first. Its result
    // counts too, since buffered bytes may only reach the disk, or fail to, at that moment.
    return std::fclose(file) == 0 && written;
}

}  // namespace

// One or two puzzles share a single column, so the row count equals perPage.
PuzzleSheet::PuzzleSheet(Paper paper, int perPage) : paper_(paper) {
    switch (perPage) {
        case 1:
        case 2:
            cols_ = 1;
            rows_ = perPage;
            break;
        case 4:
            cols_ = 2;
            rows_ = 2;
            break;
        default:
            cols_ = 2;
            rows_ = 3;
    }
}

bool PuzzleSheet::render(const std::string& fontPath, std::vector<unsigned char>& pdf,
                         std::string& error) const {
#ifdef CW_NO_PDF
    // A build without cairo (the web) offers no print.
    pdf.clear();
    (void)fontPath;
    error = "PDF pages are not made in this build";
    return false;
#else
    // appendBytes only adds to the vector, so bytes left from an earlier call would end up in
    // front of the new document.
    pdf.clear();
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&ft) != 0 || FT_New_Face(ft, fontPath.c_str(), 0, &face) != 0) {
        error = "cannot load the font " + fontPath;
        // When only the font file failed to open, the library is already running and has to be
        // freed here.
        if (ft != nullptr) {
            FT_Done_FreeType(ft);
        }
        return false;
    }
    // The sizes are in points: 210 x 297 mm for A4, 8.5 x 11 inches for Letter.
    const double width = paper_ == Paper::A4 ? 595.276 : 612;
    const double height = paper_ == Paper::A4 ? 841.89 : 792;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(appendBytes, &pdf, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Set once for both passes, as drawPages changes only font sizes and colours.
    cairo_set_font_face(cr, font);
    drawPages(cr, puzzles_, width, height, cols_, rows_, nullptr);
    drawPages(cr, puzzles_, width, height, kAnswerCols, kAnswerRows, &answersTitle_);
    cairo_destroy(cr);
    // Finishing pushes the remaining bytes through appendBytes, so the status is read after it,
    // and before the surface is destroyed.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    // The face is released after cairo's last reference to the font.
    cairo_font_face_destroy(font);
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot draw the pages: ") + cairo_status_to_string(status);
        // Part of a document may have arrived by now; the caller gets an empty vector instead.
        pdf.clear();
        return false;
    }
    return true;
#endif
}

bool PuzzleSheet::writeTo(const std::string& path, const std::string& fontPath,
                          std::string& error) const {
    std::vector<unsigned char> pdf;
    if (!render(fontPath, pdf, error)) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || !writeAll(file, pdf)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string PuzzleSheet::writeNew(const std::string& folder, const std::string& stem,
                                  const std::string& fontPath, std::string& error) const {
    std::vector<unsigned char> pdf;
    if (!render(fontPath, pdf, error)) {
        return {};
    }
    // An empty folder leaves the path relative. "prints" and "board" give "prints/board.pdf", then
    // "prints/board (2).pdf".
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        const std::string path =
            base + stem + (copy == 1 ? "" : " (" + std::to_string(copy) + ")") + ".pdf";
        // "x": the file is made here or the open fails, so nothing is ever replaced.
        std::FILE* file = std::fopen(path.c_str(), "wbx");
        if (file == nullptr) {
            // Only a taken name is worth another try; other errors, such as a missing folder, end
            // the search at once.
            if (errno == EEXIST) {
                continue;
            }
            error = "cannot write " + path + ": " + std::strerror(errno);
            return {};
        }
        // This call created the file, so removing the incomplete one loses no earlier print and
        // frees the name.
        if (!writeAll(file, pdf)) {
            std::remove(path.c_str());
            error = "cannot write " + path;
            return {};
        }
        return path;
    }
    error = "no free file name for " + base + stem + ".pdf";
    return {};
}

namespace {

// The size's button text ("9×9"), or "9x9" when the table lacks it.
std::string sizeTitle(const PuzzleSheet::Text& text, int mode) {
    const BoardSize* size = BoardSize::find(mode);
    const std::string title = size != nullptr ? text(size->titleKey) : std::string();
    return !title.empty() ? title : sideName(mode);
}

// The play screen's level line from `format`; `fallback` when the table's text is not of that
// shape (or missing).
std::string levelLine(const std::string& format, int number, const std::string& word,
                      const std::string& fallback) {
    // The type string must match the arguments in kind and order: the number first, then the word
    // if there is one.
    const std::string line = word.empty()
                                 ? ZnTools::znFormat(format, "d", 64, number)
                                 : ZnTools::znFormat(format, "ds", 128, number, word.c_str());
    return line.empty() ? fallback : line;
}

}  // namespace

// An unknown difficulty leaves the word empty, which selects the line with the level alone. If the
// table's format is unusable, the line becomes plain text such as "Expert 12", or "12" without a
// word.
std::string PuzzleSheet::levelName(const Text& text, int mode, int difficulty, int number) {
    static const char* const kDifficultyKeys[] = {"mode_easy", "mode_medium", "mode_hard",
                                                  "mode_evil"};
    const BoardSize* size = BoardSize::find(mode);
    // A mode without a size entry is treated like a size with one list.
    const bool oneList = size == nullptr || size->getDifficultyCount() < 2;
    const std::string word =
        difficulty >= 0 && difficulty < 4 ? text(kDifficultyKeys[difficulty]) : std::string();
    const std::string plain = std::to_string(number);
    const std::string line =
        oneList || word.empty()
            ? levelLine(text("str_game_level"), number, "", plain)
            : levelLine(text("str_game_level_difficulty"), number, word, word + " " + plain);
    return sizeTitle(text, mode) + " · " + line;
}

std::string PuzzleSheet::puzzleName(const Text& text, int mode, int number) {
    const std::string own = text("str_own_puzzle");
    return sizeTitle(text, mode) + " · " + (own.empty() ? std::string("Puzzle") : own) + " " +
           std::to_string(number);
}

// Codes are compared whole, so "zh" gets its own font while "zh-TW" falls through to the Latin
// one. The result is a string literal and must not be freed.
const char* PuzzleSheet::fontFor(const std::string& language) {
    if (language == "zh") {
        return "fonts/font_fzcyt.otf";
    }
    if (language == "ja") {
        return "fonts/font_jp.otf";
    }
    if (language == "ko") {
        return "fonts/font_kr.otf";
    }
    return "fonts/font_latin.ttf";  // Latin and Cyrillic
}
