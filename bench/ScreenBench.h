// Set-up shared by the screen benchmarks: a fresh data folder, the repository's assets, a
// headless 540 x 1170 display at the design resolution, the common sheet and an empty running
// scene; and the build-then-draw loop they measure.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

class ScreenBench {
public:
    // `name` keeps the data folders of different benchmarks apart.
    explicit ScreenBench(const std::string& name) {
        cw::setLogQuiet(true);
        cw::Clock::setManual(true);
        root_ = std::filesystem::temp_directory_path() /
                ("cw_bench_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        cw::FileUtils* files = cw::FileUtils::getInstance();
        files->setWritablePath(root_.string());
        const char* assets = std::getenv("CELLWRIGHT_ASSETS");
        files->setAssetRoot(assets != nullptr ? assets : CW_SOURCE_DIR "/assets");
        cw::Director* director = cw::Director::getInstance();
        cw::Director::WindowOptions options;
        options.headless = true;
        director->createWindow(options);
        director->setDesignResolutionSize(1125.f, 2436.f, cw::ResolutionPolicy::FixedWidth);
        cw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/common.plist");
        scene_ = cw::Scene::create();
        director->runWithScene(scene_);
        director->stepFrame(0.f);
    }

    ~ScreenBench() {
        cw::Director::getInstance()->end();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    ScreenBench(const ScreenBench&) = delete;
    ScreenBench& operator=(const ScreenBench&) = delete;

    [[nodiscard]] cw::Scene* scene() const { return scene_.get(); }

    // Each iteration builds a node with `build`, shows it for one frame and removes it.
    template <typename Build>
    void buildAndDraw(benchmark::State& state, Build build) const {
        for (auto _ : state) {
            cw::RefPtr<cw::Node> node = build();
            scene_->addChild(node);
            cw::Director::getInstance()->stepFrame(1.f / 60.f);
            scene_->removeChild(node.get());
        }
    }

private:
    std::filesystem::path root_;
    cw::RefPtr<cw::Scene> scene_;
};
