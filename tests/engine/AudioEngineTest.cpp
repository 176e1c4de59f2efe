/*
 * Plays the shipped sounds through AudioEngine and checks ids, states, driver choice, the effect
 * listener and the closing of an idle device. The fixture limits the engine to SDL's dummy driver,
 * so no sound card is needed, and collects log lines for tests that expect a message. A shared
 * routine runs the same playback steps on a working mixer and on a silent engine. Driver
 * candidates are always set while no instance exists, because the engine is a singleton that picks
 * its driver for itself.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"

namespace {

using cw::AudioEngine;
using State = cw::AudioEngine::AudioState;

// One file of each format, so that both decoders are used.
constexpr const char* kWav = "sounds/effect_button.wav";
constexpr const char* kMp3 = "sounds/effect_num.mp3";

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to clear it before the object goes.
        cw::setLogSink([this](const std::string& line) { logged_.push_back(line); });
        cw::setLogQuiet(true);
        AudioEngine::setDriverCandidates({"dummy"});
        // Fails early with the asset root in the message; otherwise each play call would fail with
        // a less helpful invalid id.
        ASSERT_TRUE(cw::FileUtils::getInstance()->isFileExist(kWav))
            << "assets not found under " << cw::FileUtils::getInstance()->getAssetRoot();
    }
    void TearDown() override {
        // The engine goes first, then the default candidates, files, log and clock are restored,
        // since these are shared by the whole process and would leak into other tests.
        AudioEngine::destroyInstance();
        AudioEngine::setDriverCandidates({"", "dummy"});
        cw::FileUtils::destroyInstance();
        cw::setLogSink({});
        cw::setLogQuiet(false);
        cw::Clock::setManual(false);
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    // Searches for a part of a line, so tests need not repeat the full wording of a message.
    [[nodiscard]] bool loggedSomething(const std::string& part) const {
        for (const auto& line : logged_) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> logged_;
};

// The same bookkeeping must hold with a real mixer and when silent.
void checkPlaybackBookkeeping(AudioEngine* a) {
    // Looped sounds are used throughout because they stay Playing until told otherwise; a one-shot
    // could end between two checks, and on a silent engine it is over at once.
    int loopWav = a->play2d(kWav, true, 0.5f);
    int loopMp3 = a->play2d(kMp3, true);
    int music = a->playMusic(kMp3, true, 2.0f);
    ASSERT_GT(loopWav, 0);
    ASSERT_GT(loopMp3, 0);
    ASSERT_GT(music, 0);
    EXPECT_NE(loopWav, loopMp3);
    EXPECT_NE(loopMp3, music);
    EXPECT_TRUE(a->isLoop(loopWav));
    EXPECT_FLOAT_EQ(a->getVolume(loopWav), 0.5f);
    EXPECT_FLOAT_EQ(a->getVolume(music), 1.0f);  // clamped
    for (int id : {loopWav, loopMp3, music}) {
        EXPECT_EQ(a->getState(id), State::Playing) << id;
    }

    a->pause(loopWav);
    EXPECT_EQ(a->getState(loopWav), State::Paused);
    EXPECT_EQ(a->getState(loopMp3), State::Playing);
    a->pauseAll();
    for (int id : {loopWav, loopMp3, music}) {
        EXPECT_EQ(a->getState(id), State::Paused) << id;
    }
    // The sound paused on its own before pauseAll is resumed as well: resumeAll keeps no record of
    // how a sound was paused.
    a->resumeAll();
    for (int id : {loopWav, loopMp3, music}) {
        EXPECT_EQ(a->getState(id), State::Playing) << id;
    }

    a->stop(loopMp3);
    EXPECT_EQ(a->getState(loopMp3), State::Stopped);
    EXPECT_EQ(a->getState(loopWav), State::Playing);

    // The earlier track was still looping, so its Stopped state below can only come from starting
    // the new one.
    int nextMusic = a->playMusic(kWav, true);
    EXPECT_EQ(a->getState(music), State::Stopped);  // one music track at a time
    EXPECT_EQ(a->getState(nextMusic), State::Playing);

    a->stopAll();
    for (int id : {loopWav, nextMusic}) {
        EXPECT_EQ(a->getState(id), State::Stopped) << id;
    }

    EXPECT_EQ(a->play2d("sounds/no_such.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(a->playMusic("sounds/no_such.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(a->getState(AudioEngine::INVALID_AUDIO_ID), State::Unknown);
    // An id that was never given out is Unknown, unlike a sound that has ended, which is Stopped.
    EXPECT_EQ(a->getState(100000), State::Unknown);
    a->stop(100000);  // unknown ids are ignored
    a->resume(-5);
}

TEST_F(AudioEngineTest, EffectsAndMusicPlayWithIdsAndStates) {
    EXPECT_FALSE(audio()->isSilent());
    EXPECT_EQ(audio()->getDriverName(), "dummy");
    checkPlaybackBookkeeping(audio());

    // Many one-shots at once: ids keep coming; the oldest effect gives way when full.
    EXPECT_TRUE(audio()->preload(kWav));
    std::vector<int> ids;
    // Started back to back, far more than are expected to sound at once, yet each call must still
    // return a valid id.
    for (int i = 0; i < 40; ++i) {
        ids.push_back(audio()->play2d(kWav));
    }
    for (int id : ids) {
        EXPECT_GT(id, 0);
    }
    EXPECT_EQ(audio()->getState(ids.back()), State::Playing);
    // Dropping the cached data must also stop sounds that play from it, and a later play2d has to
    // load the file again.
    audio()->uncache(kWav);
    EXPECT_EQ(audio()->getState(ids.back()), State::Stopped);
    EXPECT_GT(audio()->play2d(kWav), 0);  // loaded again
}

TEST_F(AudioEngineTest, FileThatIsNotSoundIsRefused) {
    // mkdtemp writes the final name into this array, so it must be writable and not a pointer to a
    // literal.
    char pattern[] = "/tmp/cw-audio-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string path = std::string(pattern) + "/noise.wav";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine opens the file.
    std::ofstream(path) << "RIFF but not really a wave file";
    EXPECT_EQ(audio()->play2d(path), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FALSE(audio()->preload(path));
    EXPECT_TRUE(loggedSomething("cannot decode"));
    std::filesystem::remove_all(pattern);
}

TEST_F(AudioEngineTest, FallsBackToTheDummyDriverThenToSilence) {
    // The fixture's candidates may already be in use, so the instance is dropped before new ones
    // are set; the next audio() call creates an engine that tries them in order.
    AudioEngine::destroyInstance();
    AudioEngine::setDriverCandidates({"no-such-driver", "dummy"});
    EXPECT_FALSE(audio()->isSilent());
    EXPECT_EQ(audio()->getDriverName(), "dummy");
    EXPECT_TRUE(loggedSomething("no-such-driver driver failed"));

    AudioEngine::destroyInstance();
    // With no working candidate left, the engine must still hand out ids and keep states, only
    // without output.
    AudioEngine::setDriverCandidates({"no-such-driver"});
    EXPECT_TRUE(audio()->isSilent());
    EXPECT_EQ(audio()->getDriverName(), "");
    EXPECT_TRUE(loggedSomething("sound is silent"));
    checkPlaybackBookkeeping(audio());
    int once = audio()->play2d(kWav);
    EXPECT_GT(once, 0);
    EXPECT_EQ(audio()->getState(once), State::Stopped);  // a silent one-shot is over at once
    // Preloading succeeds on a silent engine too, so callers need not ask whether there is sound.
    EXPECT_TRUE(audio()->preload(kWav));
}

// The listener hears each effect that got an id, with a mixer and silent alike; not music,
// nor a file that could not be played.
TEST_F(AudioEngineTest, EffectListenerHearsEveryEffectThatGotAnId) {
    // The second pass has only a driver that fails, which gives a silent engine.
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        AudioEngine::destroyInstance();
        AudioEngine::setDriverCandidates({driver});
        std::vector<std::string> heard;
        audio()->setEffectListener([&heard](const std::string& file) { heard.push_back(file); });
        EXPECT_GT(audio()->play2d(kWav), 0);
        EXPECT_GT(audio()->play2d(kMp3, true), 0);
        EXPECT_GT(audio()->playMusic(kMp3), 0);
        EXPECT_EQ(audio()->play2d("sounds/no_such_sound.wav"), AudioEngine::INVALID_AUDIO_ID);
        // Exact contents in order: the music and the missing file must not appear, and the looping
        // effect counts once.
        EXPECT_EQ(heard, (std::vector<std::string>{kWav, kMp3}));
        // The listener refers to the local vector, so it is removed before this pass ends; the
        // extra sound after it shows that nothing more is reported.
        audio()->setEffectListener({});
        audio()->play2d(kWav);
        EXPECT_EQ(heard.size(), 2u);
    }
}

// The device closes once nothing has played for the quiet time (its thread wakes for every
// buffer while open) and opens again for the next sound, which plays at once.
TEST_F(AudioEngineTest, TheDeviceClosesWhenQuietAndOpensForTheNextSound) {
    // With the manual clock, time moves only through advance, so the quiet time can be tested
    // without waiting.
    cw::Clock::setManual(true);
    AudioEngine* a = audio();
    EXPECT_FALSE(a->isDeviceOpen());  // nothing asked for yet
    AudioEngine::closeWhenQuiet();
    const int loop = a->play2d(kWav, true);
    ASSERT_GT(loop, 0);
    EXPECT_TRUE(a->isDeviceOpen());
    cw::Clock::advance(AudioEngine::QUIET_SECONDS * 3);
    AudioEngine::closeWhenQuiet();
    EXPECT_TRUE(a->isDeviceOpen()) << "closed under a playing sound";
    a->pause(loop);
    cw::Clock::advance(AudioEngine::QUIET_SECONDS * 3);
    AudioEngine::closeWhenQuiet();
    EXPECT_TRUE(a->isDeviceOpen()) << "closed under a paused sound";
    a->stop(loop);
    // Half the quiet time since the stop is too early. The next advance brings the total to one
    // and a half times, and the device may close.
    cw::Clock::advance(AudioEngine::QUIET_SECONDS / 2);
    AudioEngine::closeWhenQuiet();
    EXPECT_TRUE(a->isDeviceOpen()) << "closed before the quiet time";
    cw::Clock::advance(AudioEngine::QUIET_SECONDS);
    AudioEngine::closeWhenQuiet();
    EXPECT_FALSE(a->isDeviceOpen());
    // The state of an old id must still be known after the device has closed.
    EXPECT_EQ(a->getState(loop), State::Stopped);

    // Closed and opened again, several times over: each first sound plays, effects and music.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The middle round opens the device with the MP3 and the others with the WAV, so both
        // formats are tried as the first sound after opening.
        const int effect = a->play2d(round == 1 ? kMp3 : kWav, true);
        ASSERT_GT(effect, 0);
        EXPECT_TRUE(a->isDeviceOpen());
        EXPECT_EQ(a->getState(effect), State::Playing);
        const int music = a->playMusic(kMp3, true);
        EXPECT_EQ(a->getState(music), State::Playing);
        a->stopAll();
        cw::Clock::advance(AudioEngine::QUIET_SECONDS + 0.1);
        AudioEngine::closeWhenQuiet();
        EXPECT_FALSE(a->isDeviceOpen());
    }
    // A closed device is not a silent engine: isSilent must stay false while the device merely
    // rests.
    EXPECT_FALSE(a->isSilent());
    AudioEngine::destroyInstance();
    AudioEngine::closeWhenQuiet();  // no instance: nothing to do
}

}  // namespace
