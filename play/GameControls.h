// The play screen's controls around the board: the top bar, the level title, the time and
// mistake counters, the tool row with its note switch and hint badges, and the number and
// note rows. It builds them on the screen and shows what it is given; the screen decides.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"

class ColorThemeData;
class SwitchNode;

class GameControls {
public:
    // The tools in their order on the screen: picture and caption key (the help shows them too).
    struct Tool {
        const char* picture;
        const char* key;
    };
    enum ToolIndex : size_t {
        TOOL_UNDO,
        TOOL_REDO,
        TOOL_ERASE,
        TOOL_NOTES,
        TOOL_FILL_NOTES,
        TOOL_HINT,
        TOOL_ANSWER
    };
    static constexpr std::array<Tool, 7> TOOLS = {{{"icon_undo.png", "tool_undo"},
                                                   {"icon_undo.png", "tool_redo"},
                                                   {"icon_erase.png", "tool_erase"},
                                                   {"icon_pencil.png", "tool_notes"},
                                                   {"icon_edit.png", "tool_fill_notes"},
                                                   {"icon_hints.png", "tool_hint"},
                                                   {"icon_key.png", "tool_answer"}}};

    struct Handlers {
        std::function<void()> back, pause, settings, help;
        std::function<void()> undo, redo, erase, notes, fillNotes, hint, answer;
        std::function<void(cw::MenuItem*)> number, note;
    };

    // The board's square under the top bar (build that first): beside it the controls on a
    // landscape window (`isLandscape` set before), under it otherwise.
    struct BoardPlace {
        float side;
        cw::Vec2 centre;
    };
    BoardPlace placeBoard(float w, float h);
    // Each adds its widgets to `layer`; false when a picture or a font is missing.
    bool buildTopBar(cw::Node* layer, float w, float h, const Handlers& on);
    // The time and mistakes, over the board or beside it.
    bool buildInfo(cw::Node* layer, float w, float h, int maxErrors);
    // The tools and the numbers 1 to n: rows under the board, or beside it a grid of tools
    // and a block of numbers.
    bool buildControls(cw::Node* layer, float w, float h, int n, const Handlers& on);
    // Where the board's note lens may go, best first, in `layer`'s space: between the
    // counters and the top bar, then under the number rows; on a landscape window left of
    // the board, then under the number block.
    [[nodiscard]] std::vector<cw::Rect> lensPlaces(const cw::Node* layer) const;
    // Where the hint's panel goes: its centre, and its size in `size`.
    [[nodiscard]] cw::Vec2 tipsPlace(float w, float h, cw::Size& size) const;

    // The title, made smaller when it would run into the buttons.
    void showLevel(const std::string& value);
    // The badges of the hint and answer tools: the count, or "AD" when none is left.
    void showHintCount(int hints);
    [[nodiscard]] static std::string errorText(int errors, int most);

    // The number row: copies left of each number (a button without any, or whose number
    // is in `used`, is off; the locked number's stays on).
    void showNumbers(const std::vector<int>& counts, unsigned used, int locked);
    // The note row shows the selected cell's notes.
    void showNotes(unsigned notes);
    void showTime(int seconds);
    void showErrors(int errors, int most);
    [[nodiscard]] bool isNoteMode() const;
    // A key for number k: its note button in note mode, else its number button when on.
    void press(int k) const;
    // The note row instead of the number row, or back; false before the rows are built.
    bool showNoteMode(bool on);
    // Button k (1 to n), or null.
    [[nodiscard]] cw::MenuItemSprite* numberButton(int k) const;
    [[nodiscard]] cw::MenuItemToggle* noteButton(int k) const;
    [[nodiscard]] cw::Label* countLabel(int k) const;
    // The number and note buttons, which a long press locks.
    [[nodiscard]] std::vector<cw::MenuItem*> lockableButtons() const;
    // Where toasts may go: below the number rows, then above the board.
    [[nodiscard]] std::vector<std::pair<float, float>> toastBands(const cw::Node* board) const;

    bool isLandscape = false;
    float boardSide = 0.f;
    float boardBottom = 0.f;
    // Landscape: the controls' column beside the board.
    float panelLeft = 0.f;
    float panelWidth = 0.f;
    float panelTop = 0.f;

    cw::Label* levelLabel = nullptr;
    float levelLabelMaxWidth = 0.f;
    cw::Label* timeLabel = nullptr;
    cw::Label* errorLabel = nullptr;
    cw::MenuItemSprite* backBtn = nullptr;
    cw::MenuItemSprite* pauseBtn = nullptr;
    cw::MenuItemSprite* settingsBtn = nullptr;
    cw::MenuItemSprite* helpBtn = nullptr;
    cw::MenuItemSprite* undoBtn = nullptr;
    cw::MenuItemSprite* redoBtn = nullptr;
    cw::MenuItemSprite* eraseBtn = nullptr;
    cw::MenuItemSprite* notesBtn = nullptr;
    cw::MenuItemSprite* fillNotesBtn = nullptr;
    cw::MenuItemSprite* hintBtn = nullptr;
    cw::MenuItemSprite* answerBtn = nullptr;
    SwitchNode* noteSwitch = nullptr;
    cw::Sprite* hintBadge = nullptr;
    cw::Sprite* answerBadge = nullptr;
    cw::Label* hintBadgeLabel = nullptr;
    cw::Label* answerBadgeLabel = nullptr;
    bool isNoHintLeft = false;
    cw::Menu* numberMenu = nullptr;
    cw::Menu* noteMenu = nullptr;
    std::vector<cw::MenuItemSprite*> numberButtons;
    std::vector<cw::MenuItemToggle*> noteButtons;
    std::vector<cw::Label*> numberCountLabels;

private:
    bool buildInfoRow(cw::Node* layer, float left, float w, float infoY, int maxErrors);
    bool buildToolRow(cw::Node* layer, float w, float h, float side, const Handlers& on);
    void placeToolGrid(cw::Menu* menu) const;
    bool buildNumberRows(cw::Node* layer, float w, float h, int n, const Handlers& on);
    bool buildNumberBlock(cw::Node* layer, int n, const Handlers& on);
    bool addNumberButton(cw::Menu* numbers, cw::Menu* notes, int k, int n, const cw::Size& size,
                         float scale, const cw::RefPtr<ColorThemeData>& theme, const Handlers& on);
    [[nodiscard]] std::vector<cw::MenuItemSprite*> tools() const;
};
