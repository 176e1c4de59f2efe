// Puzzles as PDF pages: each board under its name, one to six a page, then answer pages
// (twenty a page, givens black, the rest grey), drawn with cairo in one TrueType font.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class PuzzleSheet {
public:
    struct Puzzle {
        std::string name;
        int mode = 0;
        // Row by row as the solver reads them: 1-9, A-C; 0 or . for an empty cell.
        std::string grid;
        std::string answer;
    };
    enum class Paper { A4, Letter };

    // `perPage` is 1, 2, 4 or 6 (anything else is taken as 6).
    PuzzleSheet(Paper paper, int perPage);

    void add(Puzzle puzzle) { puzzles_.push_back(std::move(puzzle)); }
    // The heading of the answer pages (default "Answers").
    void setAnswersTitle(std::string title) { answersTitle_ = std::move(title); }
    [[nodiscard]] const std::vector<Puzzle>& getPuzzles() const { return puzzles_; }

    // The document's bytes; false with `error` set when the font cannot be read or cairo
    // fails.
    bool render(const std::string& fontPath, std::vector<unsigned char>& pdf,
                std::string& error) const;
    // Renders into `path`, replacing what is there.
    bool writeTo(const std::string& path, const std::string& fontPath, std::string& error) const;
    // Renders into `folder` as "<stem>.pdf", or "<stem> (2).pdf" and so on when that name is
    // taken: a file there is never replaced. The path written; empty with `error` set.
    [[nodiscard]] std::string writeNew(const std::string& folder, const std::string& stem,
                                       const std::string& fontPath, std::string& error) const;

    // A string table's text for a key ("" when it has none).
    using Text = std::function<std::string(const std::string& key)>;
    // Puzzles named as the game names them, in the table's language: the size's button text
    // and the play screen's level line, "9×9 · Level 12 · Expert" (level numbers from 1; no
    // difficulty for a size with one list), or "4×4 · Own puzzle 2".
    [[nodiscard]] static std::string levelName(const Text& text, int mode, int difficulty,
                                               int number);
    [[nodiscard]] static std::string puzzleName(const Text& text, int mode, int number);
    // The bundled font that holds the language's letters ("fonts/font_latin.ttf", ...).
    [[nodiscard]] static const char* fontFor(const std::string& language);

private:
    Paper paper_;
    int cols_ = 2;
    int rows_ = 3;
    std::vector<Puzzle> puzzles_;
    std::string answersTitle_ = "Answers";
};
