// Fixture for the UI kit and shell tests: a headless display (540 x 1170 unless a test
// resizes it), the real assets with the sprite sheet loaded, a fresh writable folder, the
// clock stepped by hand, the log captured, English texts, and every game singleton
// released afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/event/EventKeyboard.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Drops the game singletons and the settings store (the sheet stays loaded).
    static void releaseGameSingletons();
    // Sets the device language and reloads the texts.
    static void useLanguage(const std::string& locale);

    // Runs a new plain scene and makes it current.
    cw::Scene* runPlainScene();
    // Runs `scene` (in place of the running one, if any), then `frames` frames.
    void showScene(const cw::RefPtr<cw::Scene>& scene, int frames = 1);
    // `frames` frames, the last one drawn.
    void step(int frames = 1, float dt = 1.f / 60.f);
    // `frames` frames, none drawn: for tests of what the frames do, not of how they look.
    void tick(int frames = 1, float dt = 1.f / 60.f);
    // Steps the clock by `seconds` in 1/20 s frames.
    void stepSeconds(float seconds);
    void tap(const cw::Vec2& worldPoint, int id = 1);
    // Taps the centre of a menu item as it is on screen.
    void tapItem(const cw::MenuItem* item);
    void backKey();
    // Presses and lets go of a key.
    void pressKey(cw::KeyCode key, cw::KeyModifiers modifiers = {});
    // The control with the keyboard focus on the running scene, or null.
    [[nodiscard]] cw::Node* focused() const;

    [[nodiscard]] int countLog(const std::string& part) const;
    // Children of the running scene of type T, in drawing order.
    template <typename T>
    std::vector<T*> sceneChildren() const {
        std::vector<T*> found;
        if (cw::Scene* s = director->getRunningScene()) {
            for (const auto& child : s->getChildren()) {
                if (auto* t = dynamic_cast<T*>(child.get())) {
                    found.push_back(t);
                }
            }
        }
        return found;
    }

    cw::Director* director = nullptr;
    std::vector<std::string> logLines;
    std::filesystem::path root;
};
