// Fixture for the main menu, level list and help tests: the UI fixture with a scripted
// host (queries answered as set, void calls counted) and helpers that set up progress and
// saved games through the player data store.
#pragma once

#include <map>
#include <string>

#include "UiFixture.h"
#include "data/GameData.h"
#include "engine/platform/JavaBridge.h"
#include "platform/PlatformHandler.h"

class MenuScreensFixture : public UiFixture {
protected:
    void TearDown() override {
        cw::JavaBridge::clearHostMethods();
        UiFixture::TearDown();
    }

    void hostQuery(const std::string& method, bool answer) {
        cw::JavaBridge::registerHostMethod(PlatformHandler::CLASS_PATH, method, "()Z",
                                           [answer](const cw::JavaArgs&) { return answer; });
    }
    // Counts calls of the host's void methods in hostCalls.
    void hostCounts(std::initializer_list<const char*> methods) {
        for (const char* method : methods) {
            const std::string name = method;
            const std::string signature = name == "setBannerAdVisible" ? "(Z)V" : "()V";
            cw::JavaBridge::registerHostMethod(PlatformHandler::CLASS_PATH, name, signature,
                                               [this, name](const cw::JavaArgs& args) {
                                                   ++hostCalls[name];
                                                   if (!args.empty() && args[0].isBool()) {
                                                       lastBool = args[0].asBool();
                                                   }
                                                   return true;
                                               });
        }
    }

    // Raises the list's unlocked index to `u` through the store's own operation.
    static void unlockTo(int mode, int difficulty, int u) {
        GameData* data = GameData::getInstance();
        while (data->getLevelIndex(mode, difficulty) < u) {
            data->unlockLevel(mode, difficulty);
        }
    }
    // A saved game of the list and level as the game screen writes it: mode, difficulty,
    // level, seconds, two mistake counts and the board's data string.
    static std::string savedGame(int mode, int difficulty, int level) {
        const std::string board = GameData::getInstance()->getSudokuPuzzle(mode, difficulty, level);
        return std::to_string(mode) + "-" + std::to_string(difficulty) + "-" +
               std::to_string(level) + "-30-0-0-" + board;
    }

    std::map<std::string, int> hostCalls;
    bool lastBool = false;
};
