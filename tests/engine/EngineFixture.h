// A fresh scene on a headless 540 x 1170 display for every test, the clock stepped by
// hand, and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        cw::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        cw::Clock::setManual(true);
        director = cw::Director::getInstance();
        cw::Director::WindowOptions options;
        // CW_TEST_WINDOW=1 (under a display) draws into a real window instead.
        options.headless = std::getenv("CW_TEST_WINDOW") == nullptr;
        options.width = 540;
        options.height = 1170;
        ASSERT_TRUE(director->createWindow(options));
        director->setDesignResolutionSize(1125.f, 2436.f, cw::ResolutionPolicy::FixedWidth);
        scene = cw::Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0.f);
        ASSERT_EQ(director->getRunningScene(), scene.get());
    }

    void TearDown() override {
        director->end();
        cw::setLogSink(nullptr);
        cw::setLogQuiet(false);
    }

    // Steps `frames` frames of dt seconds.
    void step(int frames, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) {
            director->stepFrame(dt);
        }
    }

    [[nodiscard]] bool logged(const std::string& piece) const {
        for (const auto& line : logLines) {
            if (line.find(piece) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    cw::Director* director = nullptr;
    cw::RefPtr<cw::Scene> scene;
    std::vector<std::string> logLines;
};
