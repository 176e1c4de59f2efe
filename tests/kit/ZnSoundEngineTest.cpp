/*
 * Checks how the sound, music and effect switches control playback and how they are stored. A
 * generated silent WAV file serves as both effect and music, and playback is observed through the
 * audio engine's ids and states. The first test turns switches off and reads them back from the
 * store and after a restart; the second turns them on again and expects the running scene's music
 * to come back.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "DataTestEnv.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "kit/ZnSoundEngine.h"

namespace {

// These must match the keys the sound engine stores under character for character, because the
// tests read the store directly.
constexpr const char* kSoundKey = "dalfkalkdga1dlenable";
constexpr const char* kBgmKey = "datdajfkladhbe2kjahgyuenable";
constexpr const char* kEffectKey = "datebfakkedh3dgeldenable";

// Being both a scene and a music source, it lets the sound engine find the music through the
// running scene. The name is a plain member so a test can go from no music to some without
// changing scenes.
class MusicScene : public cw::Scene, public ZnSoundEngine::BgmSource {
public:
    std::string getBgm() const override { return bgm; }
    bool isBgmLoop() const override { return true; }
    std::string bgm;
};

// One second of silence, 8 kHz mono 16-bit.
std::string silentWav() {
    const uint32_t samples = 8000, dataBytes = samples * 2;
    std::string wav;
    auto put = [&wav](uint32_t v, int bytes) {
        // Lowest byte first, as WAV requires: 8000 is 0x1F40, so put(8000, 4) appends 40 1F 00 00.
        for (int i = 0; i < bytes; ++i) {
            wav += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    wav += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8, plus 16000 data
    // bytes, gives 16036.
    put(36 + dataBytes, 4);
    wav += "WAVEfmt ";
    // In order: chunk size 16, PCM, one channel, 8000 samples a second, 16000 bytes a second, 2
    // bytes per sample frame, 16 bits per sample. A change to the rate or sample size must be
    // carried through all of them.
    put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(dataBytes, 4);
    wav.append(dataBytes, '\0');
    return wav;
}

class ZnSoundEngineTest : public DataTestEnv {
protected:
    void SetUp() override {
        DataTestEnv::SetUp();
        writeAsset("sounds/effect.wav", silentWav());
        writeAsset("sounds/music.wav", silentWav());
    }
    void TearDown() override {
        cw::Director::getInstance()->end();
        DataTestEnv::TearDown();
        cw::AudioEngine::destroyInstance();
    }
    // Sounds started since the previous probe (ids are handed out in sequence).
    int soundsSinceProbe() {
        // The probe uses up an id itself, hence the extra 1 taken off: with a previous probe of 5
        // and one effect at 6, this one gets 7, and 7 - 5 - 1 is 1. The first call has nothing to
        // compare with; it returns 0 and only sets the starting point.
        int id = cw::AudioEngine::getInstance()->play2d("sounds/effect.wav");
        cw::AudioEngine::getInstance()->stop(id);
        int started = lastProbe_ == 0 ? 0 : id - lastProbe_ - 1;
        lastProbe_ = id;
        return started;
    }

private:
    int lastProbe_ = 0;
};

TEST_F(ZnSoundEngineTest, SwitchesGatePlaybackAndPersist) {
    ZnSoundEngine* sound = ZnSoundEngine::getInstance();
    EXPECT_TRUE(sound->isSoundEnable());
    EXPECT_TRUE(sound->isBGMEnable());
    EXPECT_TRUE(sound->isEffectEnable());

    // Sets the starting point; the result doesn't matter.
    soundsSinceProbe();
    sound->playEffect("sounds/effect.wav");
    sound->playEffect("");
    // Two calls but one sound: an empty name plays nothing.
    EXPECT_EQ(soundsSinceProbe(), 1);
    sound->playBgm("sounds/music.wav", true);
    int music = sound->getPlayingBgm().at("sounds/music.wav");
    EXPECT_EQ(cw::AudioEngine::getInstance()->getState(music),
              cw::AudioEngine::AudioState::Playing);

    // The value a switch already has: nothing written.
    sound->setSoundEnable(true);
    EXPECT_FALSE(store()->hasKey(kSoundKey));

    // Off: everything stops, including effects, and nothing new plays.
    int effect = cw::AudioEngine::getInstance()->play2d("sounds/effect.wav", true);
    // Moves the starting point past the music and the looping effect, so that the next probe
    // counts only what is started after the switch goes off.
    soundsSinceProbe();
    sound->setSoundEnable(false);
    EXPECT_EQ(cw::AudioEngine::getInstance()->getState(music),
              cw::AudioEngine::AudioState::Stopped);
    EXPECT_EQ(cw::AudioEngine::getInstance()->getState(effect),
              cw::AudioEngine::AudioState::Stopped);
    EXPECT_TRUE(sound->getPlayingBgm().empty());
    sound->playEffect("sounds/effect.wav");
    sound->playBgm("sounds/music.wav", true);
    EXPECT_EQ(soundsSinceProbe(), 0);
    EXPECT_TRUE(sound->getPlayingBgm().empty());
    // Each default passed to the store is the opposite of the expected value, so a key that was
    // never written fails the check.
    EXPECT_FALSE(store()->getBoolForKey(kSoundKey, true));
    // Turning the sound switch writes the effect switch as well, though it hasn't changed.
    EXPECT_TRUE(store()->getBoolForKey(kEffectKey, false));
    EXPECT_EQ(store()->pendingCount(), 0u);

    // The effect switch alone is memory only; the next sound switch writes it.
    sound->setEffectEnable(false);
    // Still the old value, true: the change is not in the store yet.
    EXPECT_TRUE(store()->getBoolForKey(kEffectKey, false));
    sound->setBGMEnable(false);
    EXPECT_FALSE(store()->getBoolForKey(kEffectKey, true));
    EXPECT_FALSE(store()->getBoolForKey(kBgmKey, true));

    restart();
    // Fetched again after the restart; the pointer from before it must not be used.
    sound = ZnSoundEngine::getInstance();
    EXPECT_FALSE(sound->isSoundEnable());
    EXPECT_FALSE(sound->isBGMEnable());
    EXPECT_FALSE(sound->isEffectEnable());
}

TEST_F(ZnSoundEngineTest, SwitchingOnRestartsTheSceneMusic) {
    auto scene = cw::makeRef<MusicScene>();
    ASSERT_TRUE(scene->init());
    cw::Director::getInstance()->runWithScene(scene);
    // The scene becomes the running one only when a frame is stepped, and the music lookup needs a
    // running scene.
    cw::Director::getInstance()->stepFrame(0.0f);
    ASSERT_EQ(cw::Director::getInstance()->getRunningScene(), scene.get());

    ZnSoundEngine* sound = ZnSoundEngine::getInstance();
    // Off first, because setting a switch to the value it already has does nothing.
    sound->setSoundEnable(false);
    // A scene without music: nothing starts.
    sound->setSoundEnable(true);
    EXPECT_TRUE(sound->getPlayingBgm().empty());

    scene->bgm = "sounds/music.wav";
    sound->setSoundEnable(false);
    sound->setBGMEnable(false);
    sound->setSoundEnable(true);  // music still off
    EXPECT_TRUE(sound->getPlayingBgm().empty());
    // With both switches on, the scene's music starts without a playBgm() call, looping as
    // isBgmLoop() says.
    sound->setBGMEnable(true);
    ASSERT_EQ(sound->getPlayingBgm().count("sounds/music.wav"), 1u);
    int music = sound->getPlayingBgm().at("sounds/music.wav");
    EXPECT_TRUE(cw::AudioEngine::getInstance()->isLoop(music));

    // A name that isn't playing leaves the other music alone.
    sound->stopBgm("sounds/never.wav");
    EXPECT_EQ(sound->getPlayingBgm().size(), 1u);
    sound->stopBgm("sounds/music.wav");
    EXPECT_TRUE(sound->getPlayingBgm().empty());
    EXPECT_EQ(cw::AudioEngine::getInstance()->getState(music),
              cw::AudioEngine::AudioState::Stopped);
}

}  // namespace
