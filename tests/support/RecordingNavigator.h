// A navigator of the tests' own: it records every screen asked for and shows a plain
// stand-in scene for it, over the current scene for the screens one comes back from
// (settings, help, statistics, theme editor) and instead of it for the others, as the
// game's router does, so that the screen asking leaves the display as it would.
#pragma once

#include <optional>
#include <vector>

#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "shell/Navigator.h"

class RecordingNavigator : public Navigator {
public:
    struct Opened {
        Screen screen;
        ScreenArgs args;
    };

    bool open(Screen screen, const ScreenArgs& args = {}) override {
        opened.push_back({screen, args});
        cw::RefPtr<StandIn> scene = cw::makeRef<StandIn>();
        if (!scene->init()) {
            return false;
        }
        scene->screen = screen;
        cw::Director* director = cw::Director::getInstance();
        const bool over = screen == Screen::Settings || screen == Screen::Help ||
                          screen == Screen::Statistics || screen == Screen::ThemeEditor;
        if (director->getRunningScene() == nullptr) {
            director->runWithScene(scene);
        } else if (over) {
            director->pushScene(scene);
        } else {
            director->replaceScene(scene);
        }
        return true;
    }
    bool back() override {
        ++backs;
        cw::Director::getInstance()->popScene();
        return true;
    }

    // The screen whose stand-in is the running scene; none when another scene runs.
    [[nodiscard]] static std::optional<Screen> shown() {
        auto* scene = dynamic_cast<StandIn*>(cw::Director::getInstance()->getRunningScene());
        return scene != nullptr ? std::optional<Screen>(scene->screen) : std::nullopt;
    }
    // The screens asked for, in order.
    [[nodiscard]] std::vector<Screen> screens() const {
        std::vector<Screen> list;
        for (const Opened& o : opened) {
            list.push_back(o.screen);
        }
        return list;
    }

    std::vector<Opened> opened;
    int backs = 0;

private:
    class StandIn : public cw::Scene {
    public:
        Screen screen = Screen::Start;

    protected:
        template <typename U, typename... A>
        friend cw::RefPtr<U> cw::makeRef(A&&...);
        StandIn() = default;
        ~StandIn() override = default;
    };
};
