/*
 * Plays music and effects behind stored on/off switches. One main switch covers both kinds, and
 * each kind also has its own. Music ids are kept by file name so that stopBgm can find them, and a
 * changed switch stops or restarts sound and then saves all three values.
 */
#include "kit/ZnSoundEngine.h"

#include "engine/platform/AudioEngine.h"
#include "engine/platform/Director.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"

namespace {

cw::RefPtr<ZnSoundEngine>& soundEngineSlot() {
    static cw::RefPtr<ZnSoundEngine> instance;
    return instance;
}

// The saved switches are found under these exact strings. Changing one would lose the player's
// stored choice and bring back the default, on.
constexpr const char* data_IsSoundEnable = "dalfkalkdga1dlenable";
constexpr const char* data_IsBGMEnable = "datdajfkladhbe2kjahgyuenable";
constexpr const char* data_IsEffectEnable = "datebfakkedh3dgeldenable";

}  // namespace

ZnSoundEngine* ZnSoundEngine::getInstance() {
    auto& slot = soundEngineSlot();
    if (!slot) {
        slot = cw::makeRef<ZnSoundEngine>();
        // Loads the switches before anyone gets the instance, so the first sound already obeys
        // them.
        slot->readData();
    }
    return slot.get();
}

void ZnSoundEngine::releaseInstance() { soundEngineSlot().reset(); }

void ZnSoundEngine::readData() {
    cw::UserDefault* store = cw::UserDefault::getInstance();
    soundEnabled_ = store->getBoolForKey(data_IsSoundEnable, true);
    bgmEnabled_ = store->getBoolForKey(data_IsBGMEnable, true);
    effectEnabled_ = store->getBoolForKey(data_IsEffectEnable, true);
}

void ZnSoundEngine::saveData() {
    cw::UserDefault* store = cw::UserDefault::getInstance();
    store->setBoolForKey(data_IsSoundEnable, soundEnabled_);
    store->setBoolForKey(data_IsBGMEnable, bgmEnabled_);
    store->setBoolForKey(data_IsEffectEnable, effectEnabled_);
    store->flush();
}

void ZnSoundEngine::playBgm(const std::string& name, bool loop) {
    if (name.empty() || !soundEnabled_ || !bgmEnabled_) {
        return;
    }
    playingBgm_[name] = cw::AudioEngine::getInstance()->playMusic(name, loop, 1.0f);
}

void ZnSoundEngine::stopBgm(const std::string& name) {
    auto it = playingBgm_.find(name);
    if (it == playingBgm_.end()) {
        return;
    }
    cw::AudioEngine::getInstance()->stop(it->second);
    playingBgm_.erase(it);
}

void ZnSoundEngine::playEffect(const std::string& name) {
    if (name.empty() || !soundEnabled_ || !effectEnabled_) {
        return;
    }
    cw::AudioEngine::getInstance()->play2d(name, false, 1.0f);
}

void ZnSoundEngine::setSoundEnable(bool enable) {
    if (soundEnabled_ == enable) {
        return;
    }
    soundEnabled_ = enable;
    switchChanged(enable);
}

void ZnSoundEngine::setBGMEnable(bool enable) {
    if (bgmEnabled_ == enable) {
        return;
    }
    bgmEnabled_ = enable;
    switchChanged(enable);
}

void ZnSoundEngine::switchChanged(bool enabled) {
    // Switching off either setting stops every sound, so all remembered ids are dropped with it.
    if (!enabled) {
        cw::AudioEngine::getInstance()->stopAll();
        playingBgm_.clear();
    } else {
        cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
        // Nothing records what was stopped, so the running scene names its music. With no scene,
        // or one that is not a BgmSource, none starts. playBgm checks both switches again: turning
        // music on while the main switch is off only saves.
        auto* source = dynamic_cast<BgmSource*>(scene);
        if (source != nullptr) {
            playBgm(source->getBgm(), source->isBgmLoop());
        }
    }
    saveData();
}
