// libs: cw_screens cw_theme
// Frame times on the busiest screens, input to pixels as the loop pays them (the event, the
// frame's calls and drawing what changed), the slowest and the median of each run:
// a 12x12 game with every note in every open cell while notes are toggled, the same drawn in
// full (an expose or a resize), a hint with its marks on that board, and the theme editor
// while a colour slider is dragged. Headless 540 x 1170, the software renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ScreenBench.h"
#include "board/GridNode.h"
#include "board/GridPanel.h"
#include "data/GameData.h"
#include "engine/platform/Director.h"
#include "engine/render/Renderer.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Slider.h"
#include "play/GameLayer.h"
#include "screens/ScreenRouter.h"
#include "theme/SimpleThemeDIYLayer.h"

namespace {

cw::Director* director() { return cw::Director::getInstance(); }

void tapAt(const cw::Vec2& p) {
    director()->dispatchTouchBegan(1, p);
    director()->dispatchTouchEnded(1, p);
}

cw::Vec2 middleOf(const cw::Node* node) {
    const cw::Rect box = node->getWorldBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

void frames(int count) {
    for (int i = 0; i < count; ++i) {
        director()->stepFrame(1.f / 60.f);
    }
}

template <typename T>
void collect(cw::Node* node, std::vector<T*>& found) {
    if (auto* t = dynamic_cast<T*>(node)) {
        found.push_back(t);
    }
    for (const auto& child : node->getChildren()) {
        collect(child.get(), found);
    }
}

template <typename T>
T* first(cw::Node* root) {
    std::vector<T*> found;
    collect(root, found);
    return found.empty() ? nullptr : found.front();
}

// Times each iteration's `frame` and reports the slowest and the median, in milliseconds.
void timeFrames(benchmark::State& state, const std::function<void(int)>& frame) {
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame(i++);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
    if (ms.empty()) {
        return;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["worst_ms"] = ms.back();
    state.counters["median_ms"] = ms[ms.size() / 2];
}

// A 12x12 game whose open cells hold every note; the game layer, or null.
GameLayer* startNotedGame() {
    GameData* data = GameData::getInstance();
    data->setSudokuMode(MODE_12X12);
    data->setSudokuDifficulty(DIFFICULTY_EASY);
    data->setCurLevel(0);
    if (!ScreenRouter::shared().open(Screen::Game)) {
        return nullptr;
    }
    frames(120);
    GameLayer* game = first<GameLayer>(director()->getRunningScene());
    if (game == nullptr || game->getNotesButton() == nullptr) {
        return nullptr;
    }
    GridPanel* board = game->getGridPanel();
    tapAt(middleOf(game->getNotesButton()));
    for (const auto& [index, cell] : board->getGridNodes()) {
        if (!cell->getIsEditable() || cell->getGridNum() != 0) {
            continue;
        }
        tapAt(middleOf(cell.get()));
        for (int k = 1; k <= board->getSide(); ++k) {
            tapAt(middleOf(game->getNumberButton(k)));
        }
    }
    frames(60);
    return game;
}

// Open cells of the board, to toggle notes in.
std::vector<GridNode*> openCells(GridPanel* board) {
    std::vector<GridNode*> cells;
    for (const auto& [index, cell] : board->getGridNodes()) {
        if (cell->getIsEditable() && cell->getGridNum() == 0) {
            cells.push_back(cell.get());
        }
    }
    return cells;
}

void BM_AllNotes12x12ToggleNote(benchmark::State& state) {
    static ScreenBench bench("busy_notes");
    GameLayer* game = startNotedGame();
    if (game == nullptr) {
        state.SkipWithError("no 12x12 game");
        return;
    }
    const std::vector<GridNode*> cells = openCells(game->getGridPanel());
    const bool full = state.range(0) != 0;
    timeFrames(state, [&](int i) {
        GridNode* cell = cells[static_cast<size_t>(i / 2) % cells.size()];
        if (i % 2 == 0) {
            tapAt(middleOf(cell));
        }
        tapAt(middleOf(game->getNumberButton(1 + (i / 2) % 12)));
        if (full) {
            director()->getRenderer()->forgetLastFrame();
        }
        director()->stepFrame(1.f / 60.f);
    });
}
BENCHMARK(BM_AllNotes12x12ToggleNote)
    ->ArgName("full")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The hint's entrance and exit, frame by frame, on the noted 12x12 board.
void BM_HintMarks12x12(benchmark::State& state) {
    static ScreenBench bench("busy_hint");
    GameLayer* game = startNotedGame();
    if (game == nullptr) {
        state.SkipWithError("no 12x12 game");
        return;
    }
    GameData::getInstance()->addHint(1000000);
    game->showSudokuHints();
    frames(2);
    if (!game->getIsShowHints()) {
        state.SkipWithError("no hint shown");
        return;
    }
    game->hideSudokuHints();
    frames(30);
    timeFrames(state, [&](int i) {
        const int phase = i % 40;
        if (phase == 0) {
            game->showSudokuHints();
        } else if (phase == 20) {
            game->hideSudokuHints();
        }
        director()->stepFrame(1.f / 60.f);
    });
}
BENCHMARK(BM_HintMarks12x12)->UseManualTime()->Unit(benchmark::kMillisecond);

// A colour slider of the theme editor dragged across, a frame per move.
void BM_ThemeSliderDrag(benchmark::State& state) {
    static ScreenBench bench("busy_slider");
    if (!ScreenRouter::shared().open(Screen::ThemeEditor)) {
        state.SkipWithError("no theme editor");
        return;
    }
    frames(120);
    // The first colour row's panel, whose sliders repaint the preview board as they move.
    auto* editor = first<SimpleThemeDIYLayer>(director()->getRunningScene());
    if (editor == nullptr || editor->getAdjustButton(0) == nullptr) {
        state.SkipWithError("no theme editor");
        return;
    }
    editor->onChangeColor(editor->getAdjustButton(0));
    frames(60);
    cw::Slider* slider = first<cw::Slider>(director()->getRunningScene());
    if (slider == nullptr) {
        state.SkipWithError("no slider on the theme editor");
        return;
    }
    const cw::Rect box = slider->getWorldBoundingBox();
    const cw::Vec2 from(box.getMinX() + 2.f, box.getMidY());
    const float width = box.size.width - 4.f;
    const float start = static_cast<float>(slider->getPercent()) /
                        static_cast<float>(std::max(slider->getMaxPercent(), 1));
    director()->dispatchTouchBegan(1, from + cw::Vec2(width * start, 0.f));
    timeFrames(state, [&](int i) {
        const float t = static_cast<float>(i % 60) / 59.f;
        const float along = (i / 60) % 2 == 0 ? t : 1.f - t;
        director()->dispatchTouchMoved(1, from + cw::Vec2(width * along, 0.f));
        director()->stepFrame(1.f / 60.f);
    });
    director()->dispatchTouchEnded(1, from);
}
BENCHMARK(BM_ThemeSliderDrag)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
