// Board tests: a headless scene with the sprite sheet loaded, a fresh settings store per
// test, the log captured, and helpers that build puzzles of any board size.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/GridPanel.h"
#include "core/BoardState.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "data/GameData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "kit/ColorThemeManager.h"
#include "kit/ZnSoundEngine.h"

class GridTestFixture : public ::testing::Test {
protected:
    // One of the board's options changed, the others kept.
    static void setOption(GridPanel& panel, bool BoardOptions::*option, bool on) {
        BoardOptions options = panel.getOptions();
        options.*option = on;
        panel.setOptions(options);
    }
    void SetUp() override {
        static std::atomic<int> serial{0};
        root_ = std::filesystem::temp_directory_path() /
                ("cw_grid_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        releaseSingletons();
        cw::FileUtils::getInstance()->setWritablePath(root_.string());
        cw::setLogQuiet(true);
        cw::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        cw::Clock::setManual(true);

        director = cw::Director::getInstance();
        cw::Director::WindowOptions options;
        options.headless = true;
        ASSERT_TRUE(director->createWindow(options));
        director->setDesignResolutionSize(1125.f, 2436.f, cw::ResolutionPolicy::FixedWidth);
        ASSERT_TRUE(
            cw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/common.plist"));
        scene = cw::Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0.f);
    }

    void TearDown() override {
        director->end();
        releaseSingletons();
        cw::setLogSink(nullptr);
        cw::setLogQuiet(false);
        cw::FileUtils::getInstance()->setWritablePath("");
        std::error_code ec;
        // This overload reports through ec, so a failed delete does not throw out of the teardown.
        std::filesystem::remove_all(root_, ec);
    }

    static void releaseSingletons() {
        ColorThemeManager::releaseInstance();
        GameData::releaseInstance();
        ZnSoundEngine::releaseInstance();
        cw::UserDefault::destroyInstance();
    }

    void step(int frames, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) {
            director->stepFrame(dt);
        }
    }

    // A panel of side 1080 in the middle of the running scene.
    cw::RefPtr<GridPanel> makePanel(SUDOKU_MODE mode, float size = 1080.f) {
        auto panel = GridPanel::create(size, mode);
        // A failed create adds nothing to the scene and goes back to the caller as null.
        if (panel) {
            panel->setPosition(562.5f, 1300.f);
            scene->addChild(panel);
        }
        return panel;
    }

    // The board draws a data string as a game loads it.
    static void load(GridPanel* panel, const std::string& data) {
        panel->showState(BoardState::fromData(data, panel->getSudokuMode()));
    }
    // A number written as a game writes it: the move on the state drawn, then the board.
    static void write(GridPanel* panel, int cell, int number) {
        BoardState state = panel->getState();
        state.apply(state.placeMove(cell, number, false));
        panel->showState(state, true);
    }
    // The cell's notes (bit k-1 for k) as the player's.
    static void notes(GridPanel* panel, int cell, unsigned mask) {
        BoardState state = panel->getState();
        state.setNotes(cell, ~0u, BoardState::Mark::None);
        state.setNotes(cell, mask, BoardState::Mark::Player);
        panel->showState(state);
    }
    // A valid solution of any board size, row-major cell characters.
    static std::string solution(SUDOKU_MODE mode) {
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

    // "0#grid#answer" with the given cells empty (all others given).
    static std::string puzzle(SUDOKU_MODE mode, const std::set<int>& empty) {
        const std::string answer = solution(mode);
        std::string grid = answer;
        for (int i : empty) {
            // The index is not checked: it has to lie in 0 to n * n - 1.
            grid[static_cast<size_t>(i)] = '0';
        }
        return "0#" + grid + "#" + answer;
    }

    // The same, every cell empty.
    static std::string emptyPuzzle(SUDOKU_MODE mode) {
        const std::string answer = solution(mode);
        return "0#" + std::string(answer.size(), '0') + "#" + answer;
    }

    static int answerAt(SUDOKU_MODE mode, int index) {
        return SudokuUtils::convertSudokuCharToNum(solution(mode)[static_cast<size_t>(index)]);
    }

    // How many sounds the call plays (audio ids are handed out one after the other).
    template <typename F>
    static int soundsDuring(F&& fn) {
        cw::AudioEngine* audio = cw::AudioEngine::getInstance();
        // If this probe gets id 7 and the call plays two sounds, the second probe gets 10, and 10
        // - 7 - 1 = 2.
        const int before = audio->play2d("sounds/effect_button.wav");
        fn();
        const int after = audio->play2d("sounds/effect_button.wav");
        return after - before - 1;
    }

    [[nodiscard]] int countLog(const std::string& piece) const {
        int count = 0;
        for (const auto& line : logLines) {
            // Counts lines, not occurrences: a line that holds the piece twice adds one.
            count += line.find(piece) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    static ColorThemeData* theme() {
        return ColorThemeManager::getInstance()->getCurThemeData().get();
    }

    cw::Director* director = nullptr;
    cw::RefPtr<cw::Scene> scene;
    std::vector<std::string> logLines;

private:
    std::filesystem::path root_;
};
