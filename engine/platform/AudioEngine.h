// Sound playback on SDL_mixer: short effects on mixer channels (decoded once and cached)
// and one streamed music track. Every playback gets an id for stop, pause, resume, volume
// and state queries; ids are never reused.
//
// The device opens on first use: SDL's default driver, then the dummy driver (a machine
// with no sound card), then silence. It closes again once nothing has played for
// QUIET_SECONDS (an open device wakes its thread for every buffer, about 43 times a second)
// and opens again, keeping its decoded effects, for the next sound. A silent engine still checks
// that the file exists, hands out ids and answers queries: a one-shot sound counts as finished at
// once, a looping one as playing until stopped.
//
// WAV, MP3 and OGG through SDL_mixer's decoders. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace cw {

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr double QUIET_SECONDS = 3.0;

    enum class AudioState {
        Unknown,  // never handed out, or INVALID_AUDIO_ID
        Playing,
        Paused,
        Stopped,  // stopped or played to its end
    };

    static AudioEngine* getInstance();
    // Stops everything, frees the sounds and closes the device.
    static void destroyInstance();
    // Drivers tried in order when the device first opens; "" is SDL's own choice (which
    // honours $SDL_AUDIODRIVER). Default {"", "dummy"}. Takes effect at the next open.
    static void setDriverCandidates(std::vector<std::string> drivers);
    // Closes the device of the instance, if there is one, when nothing has played (nor been
    // paused) for QUIET_SECONDS of the engine clock. Called by the loop before it sleeps.
    static void closeWhenQuiet();

private:
    struct Key {
        explicit Key() = default;
    };

public:
    explicit AudioEngine(Key);  // through getInstance() only
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    ~AudioEngine();

    // Plays an effect (a file name resolved through FileUtils). Volume 0..1.
    // INVALID_AUDIO_ID when the file is missing or cannot be decoded.
    int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    // Told the file name (as given to play2d) of every effect that gets an id, silent or
    // not; {} for none.
    using EffectListener = std::function<void(const std::string& file)>;
    void setEffectListener(EffectListener listener) { effectListener_ = std::move(listener); }
    // Plays the music track, streamed from the file; replaces the track playing before.
    int playMusic(const std::string& file, bool loop = true, float volume = 1.0f);

    void stop(int audioId);
    void stopAll();  // effects and music
    void pause(int audioId);
    void resume(int audioId);
    void pauseAll();
    void resumeAll();
    void setVolume(int audioId, float volume);
    [[nodiscard]] float getVolume(int audioId) const;
    [[nodiscard]] AudioState getState(int audioId) const;
    [[nodiscard]] bool isLoop(int audioId) const;

    // Decodes an effect ahead of its first play2d; false when it cannot be loaded.
    bool preload(const std::string& file);
    // Frees a decoded effect (stopping its playbacks); the next play2d loads it again.
    void uncache(const std::string& file);
    void uncacheAll();

    // True when no device could be opened and playback is silent.
    [[nodiscard]] bool isSilent();
    // Name of the SDL driver in use, "" when silent.
    [[nodiscard]] std::string getDriverName();
    // True while the device is open (from a sound until the quiet time after it).
    [[nodiscard]] bool isDeviceOpen() const { return sdlAudioUp_; }

private:
    struct Voice {
        int channel = -1;  // mixer channel; kMusicChannel for the music track
        bool loop = false;
        bool paused = false;
        bool stopped = false;  // explicitly stopped, or (silent) finished
        float volume = 1.0f;
        std::string path;
    };
    static constexpr int kMusicChannel = -2;

    void ensureOpen();
    bool openWith(const std::string& driver);
    void close();
    // Closes the device, keeping the decoded effects for the next open.
    void closeDevice();
    void closeIfQuiet();
    [[nodiscard]] bool anyVoiceActive() const;
    [[nodiscard]] bool voiceActive(const Voice& voice) const;
    Voice* findVoice(int audioId);
    [[nodiscard]] const Voice* findVoice(int audioId) const;
    Mix_Chunk* chunkFor(const std::string& path);
    void forgetFinished();
    int issue(Voice voice);
    int issueEffect(Voice voice, const std::string& file);

    bool tried_ = false;
    bool silent_ = false;
    bool sdlAudioUp_ = false;
    std::string driver_;
    double lastBusy_ = 0.0;  // engine clock when a voice was last seen active
    // Sample format the cached effects are decoded to; a reopen that differs drops them.
    int specFrequency_ = 0;
    uint16_t specFormat_ = 0;
    int specChannels_ = 0;
    int nextId_ = 1;
    std::map<int, Voice> voices_;
    std::vector<int> channelOwner_;  // id playing on each mixer channel, 0 when none
    std::map<std::string, Mix_Chunk*> chunks_;
    _Mix_Music* music_ = nullptr;
    int musicId_ = 0;
    EffectListener effectListener_;
};

}  // namespace cw
