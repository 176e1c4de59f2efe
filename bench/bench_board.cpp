// libs: cw_board
// One number entry on the 12x12 board with candidates, note removal and both highlights on:
// the entry runs the board's rules (candidates and notes of every cell from the whole board,
// the conflict pass with its highlight pass, answer marking) and redraws the cells that
// change. Iterations alternate between writing the right number and erasing it, so every
// iteration is one entry on a board in the same state. Also: the same on 9x9, and a solved
// 12x12 board shown at once (144 entries through the rules).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/GridPanel.h"
#include "core/BoardState.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

namespace {

namespace fs = std::filesystem;

// A valid solution of any board size, row-major cell characters.
std::string solution(SUDOKU_MODE mode) {
    const SudokuShape& shape = SudokuShape::forMode(mode);
    const int n = shape.getSide();
    const int bw = shape.getGroupWidth();
    const int bh = shape.getGroupHeight();
    std::string out;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            out += SudokuUtils::convertSudokuNumToStr((bw * (r % bh) + r / bh + c) % n + 1);
        }
    }
    return out;
}

struct Environment {
    fs::path root;
    cw::RefPtr<cw::Scene> scene;

    Environment() {
        cw::setLogQuiet(true);
        root = fs::temp_directory_path() / ("cw_bench_board_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        cw::FileUtils* files = cw::FileUtils::getInstance();
        files->setWritablePath(root.string());
        const char* assets = std::getenv("CELLWRIGHT_ASSETS");
        files->setAssetRoot(assets != nullptr ? assets : CW_SOURCE_DIR "/assets");
        cw::Director* director = cw::Director::getInstance();
        cw::Director::WindowOptions options;
        options.headless = true;
        director->createWindow(options);
        director->setDesignResolutionSize(1125.f, 2436.f, cw::ResolutionPolicy::FixedWidth);
        cw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/common.plist");
        scene = cw::Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0.f);
        GameData* data = GameData::getInstance();
        for (Setting::Id id : {Setting::CANDIDATES, Setting::REMOVE_NOTES, Setting::SAME_AREA,
                               Setting::SAME_NUMBER, Setting::CHECK_ANSWER}) {
            data->setSetting(id, true);
        }
    }

    ~Environment() {
        cw::Director::getInstance()->end();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Environment& environment() {
    static Environment env;
    return env;
}

// A board with every third cell open, notes in every open cell, options from the store.
cw::RefPtr<GridPanel> makeBoard(SUDOKU_MODE mode) {
    auto panel = GridPanel::create(1080.f, mode);
    environment().scene->addChild(panel);
    const std::string answer = solution(mode);
    std::string grid = answer;
    const int n = SudokuShape::forMode(mode).getSide();
    for (int i = 0; i < n * n; ++i) {
        if ((i % n + i / n) % 3 == 0) {
            grid[static_cast<size_t>(i)] = '0';
        }
    }
    BoardState board = BoardState::fromData("0#" + grid + "#" + answer, mode);
    for (int i = 0; i < n * n; ++i) {
        board.setNotes(i, static_cast<unsigned>(SudokuShape::forMode(mode).getFullMask()),
                       BoardState::Mark::Player);
    }
    panel->setOptions(GameData::getInstance()->getBoardOptions());
    panel->showState(board);
    return panel;
}

void entry(benchmark::State& state, SUDOKU_MODE mode) {
    environment();
    auto panel = makeBoard(mode);
    const int n = panel->getSide();
    const int cell = (n / 2) * n + n / 2 + (n / 2 + n / 2) % 3;  // an open cell mid-board
    const int right = SudokuUtils::convertSudokuCharToNum(solution(mode)[cell]);
    panel->selectGridNode(cell);
    BoardState board = panel->getState();
    bool write = true;
    // One entry as the game makes it: the move, then the board drawn.
    for (auto _ : state) {
        board.apply(board.placeMove(cell, write ? right : 0, false));
        panel->showState(board, true);
        write = !write;
    }
    panel->removeFromParent();
}

void BM_NumberEntry12x12(benchmark::State& state) { entry(state, MODE_12X12); }
void BM_NumberEntry9x9(benchmark::State& state) { entry(state, MODE_9X9); }

void BM_ShowSolvedBoard12x12(benchmark::State& state) {
    environment();
    auto panel = makeBoard(MODE_12X12);
    const std::string answer = solution(MODE_12X12);
    const BoardState empty =
        BoardState::fromData("0#" + std::string(answer.size(), '0') + "#" + answer, MODE_12X12);
    const BoardState solved = BoardState::fromData("0#" + answer + "#" + answer, MODE_12X12);
    const std::vector<bool> typed(answer.size(), false);
    for (auto _ : state) {
        state.PauseTiming();
        panel->showPuzzleView({});
        panel->showState(empty);
        state.ResumeTiming();
        panel->showState(solved, true);
        panel->showPuzzleView(typed);
    }
    panel->removeFromParent();
}

}  // namespace

BENCHMARK(BM_NumberEntry12x12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumberEntry9x9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowSolvedBoard12x12)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
