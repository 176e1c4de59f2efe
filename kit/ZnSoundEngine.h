// The one way the game plays sound: music and effects through the engine's audio player,
// gated by three persistent switches (all sound, music, effects).
#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"

class ZnSoundEngine : public cw::Ref {
public:
    // What the running scene tells about its music; the game's scenes implement it.
    class BgmSource {
    public:
        [[nodiscard]] virtual std::string getBgm() const = 0;
        [[nodiscard]] virtual bool isBgmLoop() const = 0;

    protected:
        ~BgmSource() = default;
    };

    // Created on first use, reading the switches from the store.
    static ZnSoundEngine* getInstance();
    static void releaseInstance();

    void readData();
    void saveData();

    // Plays music when sound and music are on, and remembers its id under the name.
    void playBgm(const std::string& name, bool loop);
    void stopBgm(const std::string& name);
    // Plays an effect once when sound and effects are on.
    void playEffect(const std::string& name);

    // Off stops all audio; on restarts the running scene's music. Both persist; setting the
    // value a switch already has does nothing.
    void setSoundEnable(bool enable);
    void setBGMEnable(bool enable);
    // Memory only; written with the next saveData(), setSoundEnable() or setBGMEnable().
    void setEffectEnable(bool enable) { effectEnabled_ = enable; }

    [[nodiscard]] bool isSoundEnable() const { return soundEnabled_; }
    [[nodiscard]] bool isBGMEnable() const { return bgmEnabled_; }
    [[nodiscard]] bool isEffectEnable() const { return effectEnabled_; }
    // Music started and not yet stopped, by file name.
    [[nodiscard]] const std::map<std::string, int>& getPlayingBgm() const { return playingBgm_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    ZnSoundEngine() = default;
    ~ZnSoundEngine() override = default;

private:
    void switchChanged(bool enabled);

    bool soundEnabled_ = true;
    bool bgmEnabled_ = true;
    bool effectEnabled_ = true;
    std::map<std::string, int> playingBgm_;
};
