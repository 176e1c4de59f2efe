/*
 * Turns a Screen value into a scene and gives it to the director. open builds the scene first and
 * then, as opensOver decides, pushes it over the current one or replaces that one; back pops a
 * pushed scene again. Which fields of ScreenArgs count depends on the screen.
 */
#include "screens/ScreenRouter.h"

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "screens/GameScene.h"
#include "screens/HelpScene.h"
#include "screens/LevelScene.h"
#include "screens/MenuScene.h"
#include "screens/SettingScene.h"
#include "screens/SimpleThemeDIYScene.h"
#include "screens/SolverScene.h"
#include "screens/StartScene.h"
#include "screens/StatisticsScene.h"

namespace {

const char* nameOf(Screen screen) {
    switch (screen) {
        case Screen::Start:
            return "start screen";
        case Screen::Menu:
            return "main menu";
        case Screen::Level:
            return "level list";
        case Screen::Game:
            return "game scene";
        case Screen::Help:
            return "help screen";
        case Screen::Settings:
            return "settings screen";
        case Screen::ThemeEditor:
            return "theme editor";
        case Screen::Solver:
            return "solver screen";
        case Screen::Statistics:
            return "statistics screen";
    }
    // Reached just for a value outside the enumerators.
    return "unknown screen";
}

}  // namespace

ScreenRouter& ScreenRouter::shared() {
    static ScreenRouter router;
    return router;
}

// A pushed screen leaves the one below in place, which is what gives back() something to return
// to. A new screen needs a case here, in build and in nameOf.
bool ScreenRouter::opensOver(Screen screen) {
    switch (screen) {
        case Screen::Help:
        case Screen::Settings:
        case Screen::ThemeEditor:
        case Screen::Statistics:
            return true;
        case Screen::Start:
        case Screen::Menu:
        case Screen::Level:
        case Screen::Game:
        case Screen::Solver:
            return false;
    }
    return false;
}

cw::RefPtr<BaseScene> ScreenRouter::build(Screen screen, const ScreenArgs& args) {
    cw::RefPtr<BaseScene> scene;
    switch (screen) {
        case Screen::Start:
            scene = StartScene::create();
            break;
        case Screen::Menu:
            scene = MenuScene::create();
            break;
        case Screen::Level:
            scene = LevelScene::create();
            break;
        case Screen::Game:
            // An empty puzzle means the scene is made without arguments, and args.mode and
            // args.moves are then ignored.
            scene = args.puzzle.empty() ? GameScene::create()
                                        : GameScene::create(args.mode, args.puzzle, args.moves);
            break;
        case Screen::Help:
            scene = HelpScene::create();
            break;
        case Screen::Settings:
            scene = SettingScene::create();
            break;
        case Screen::ThemeEditor:
            if (cw::RefPtr<SimpleThemeDIYScene> editor = SimpleThemeDIYScene::create()) {
                editor->setEditThemeId(args.themeId);
                scene = editor;
            }
            break;
        case Screen::Solver:
            if (cw::RefPtr<SolverScene> solver = SolverScene::create(args.mode)) {
                // The code is set before the scene is shown, because the solver layer looks for a
                // pending code as it enters. An empty puzzle leaves nothing pending.
                solver->getSolverLayer()->setPendingCode(args.puzzle);
                scene = solver;
            }
            break;
        case Screen::Statistics:
            scene = StatisticsScene::create();
            break;
    }
    if (!scene) {
        cw::logError("ScreenRouter: the %s could not be built", nameOf(screen));
    }
    return scene;
}

bool ScreenRouter::open(Screen screen, const ScreenArgs& args) {
    cw::RefPtr<BaseScene> scene = build(screen, args);
    // Checked before the director is touched, so a failed build leaves the current screen up.
    if (!scene) {
        return false;
    }
    cw::Director* director = cw::Director::getInstance();
    if (opensOver(screen)) {
        director->pushScene(scene);
    } else {
        director->replaceScene(scene);
    }
    return true;
}

bool ScreenRouter::back() {
    cw::Director* director = cw::Director::getInstance();
    // The last scene is kept, as popping it would leave nothing to show.
    if (director->getSceneCount() <= 1) {
        cw::log("ScreenRouter: nothing to go back to");
        return false;
    }
    director->popScene();
    return true;
}
