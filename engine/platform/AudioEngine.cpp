/*
 * Turns play requests into SDL_mixer playbacks and tracks each under an integer id. A request
 * passes ensureOpen(), the path lookup and, for effects, the chunk cache; issue() then stores a
 * Voice in voices_ and, for an effect channel, its id in channelOwner_. Whether a voice still
 * sounds is asked of the mixer through voiceActive(), not reported by a callback, so ended voices
 * stay in the table until a later call removes them. closeWhenQuiet() uses the same test to shut
 * the idle device.
 */
#include "engine/platform/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace cw {

namespace {

// Upper limit of effects sounding at once; music does not count against it.
constexpr int kChannels = 16;

std::unique_ptr<AudioEngine>& audioEngineSlot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

std::vector<std::string>& driverCandidates() {
    static std::vector<std::string> drivers{"", "dummy"};
    return drivers;
}

// Scales 0..1 to the mixer's integer range of 0..128: 0.5 gives 64, 0.3 gives 38, and 2.0 is
// capped at 128.
int mixVolume(float volume) {
    if (!(volume > 0.0f)) {  // also NaN
        return 0;
    }
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

// NaN fails the comparison and becomes 0, so a stored volume is within 0..1.
float clampVolume(float volume) { return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; }

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& slot = audioEngineSlot();
    if (!slot) {
        slot = std::make_unique<AudioEngine>(Key{});
    }
    return slot.get();
}

void AudioEngine::destroyInstance() { audioEngineSlot().reset(); }

void AudioEngine::setDriverCandidates(std::vector<std::string> drivers) {
    driverCandidates() = std::move(drivers);
}

void AudioEngine::closeWhenQuiet() {
    // Looks at the slot directly, because getInstance() would create an engine just to find it
    // idle.
    if (auto& slot = audioEngineSlot()) {
        slot->closeIfQuiet();
    }
}

AudioEngine::AudioEngine(Key) {}

AudioEngine::~AudioEngine() { close(); }

// Makes one attempt per opening. After a failure tried_ and silent_ both stay set, so this
// instance remains silent; after a success closeDevice() clears tried_, which lets the next sound
// open the device again.
void AudioEngine::ensureOpen() {
    if (tried_) {
        return;
    }
    tried_ = true;
    for (const auto& driver : driverCandidates()) {
        if (openWith(driver)) {
            return;
        }
    }
    silent_ = true;
    log("audio: no device could be opened; sound is silent");
}

bool AudioEngine::openWith(const std::string& driver) {
    if (driver.empty()) {
        // Drops a driver name forced by an earlier attempt, so SDL chooses for itself again. A
        // named driver is set with override priority because a plain hint would lose to the
        // environment variable.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    } else {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    }
    const char* label = driver.empty() ? "default" : driver.c_str();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: %s driver failed: %s", label, SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open a device with the %s driver: %s", label, Mix_GetError());
        // Undoes this attempt completely, so the next candidate driver starts from a closed audio
        // subsystem.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sdlAudioUp_ = true;
    // Starts the quiet time at the opening. With an older value, a device opened only by preload()
    // could be closed at the very next check.
    lastBusy_ = Clock::nowSeconds();
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name != nullptr ? name : label;
    // The owner table follows the number of channels really allocated, which is why its users
    // check the index against its size.
    int channels = Mix_AllocateChannels(kChannels);
    channelOwner_.assign(static_cast<std::size_t>(std::max(channels, 0)), 0);
    int frequency = 0;
    Uint16 format = 0;
    int outChannels = 0;
    Mix_QuerySpec(&frequency, &format, &outChannels);
    // Cached chunks hold samples already converted to the device's format. Effects decoded for
    // 44100 Hz would run about 9% fast on a 48000 Hz device, so a changed format empties the cache
    // and chunkFor() decodes them anew.
    if (frequency != specFrequency_ || format != specFormat_ || outChannels != specChannels_) {
        for (auto& [path, chunk] : chunks_) {
            Mix_FreeChunk(chunk);
        }
        chunks_.clear();
        specFrequency_ = frequency;
        specFormat_ = format;
        specChannels_ = outChannels;
    }
    return true;
}

bool AudioEngine::anyVoiceActive() const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [this](const auto& entry) { return voiceActive(entry.second); });
}

// The quiet time runs from the last check that saw an active voice. If that was at 10.0, a check
// at 12.9 does nothing and one at 13.0 closes the device. Paused voices count as active, since the
// mixer reports them as playing.
void AudioEngine::closeIfQuiet() {
    if (!sdlAudioUp_) {
        return;
    }
    const double now = Clock::nowSeconds();
    if (anyVoiceActive()) {
        lastBusy_ = now;
        return;
    }
    if (now - lastBusy_ >= QUIET_SECONDS) {
        closeDevice();
    }
}

void AudioEngine::closeDevice() {
    if (!sdlAudioUp_) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_ != nullptr) {
        // The track must be freed while the mixer is still open.
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioUp_ = false;
    tried_ = false;  // the next sound opens it again
    // The channels are gone, so no voice may refer to them any more. Their ids are below nextId_
    // and therefore still read as Stopped in getState().
    voices_.clear();
    channelOwner_.clear();
}

void AudioEngine::close() {
    if (sdlAudioUp_) {
        // Playback ends before the chunks are freed, because the mixer's audio thread reads their
        // memory.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [path, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    if (music_ != nullptr) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    closeDevice();
    // Repeated for an engine without an open device, where closeDevice() returns early but voices
    // of silent playbacks may exist.
    voices_.clear();
    channelOwner_.clear();
}

bool AudioEngine::isSilent() {
    ensureOpen();
    return silent_;
}

std::string AudioEngine::getDriverName() {
    ensureOpen();
    return driver_;
}

bool AudioEngine::voiceActive(const Voice& voice) const {
    // Without a device there is nothing to ask, so the stopped flag alone decides.
    if (voice.stopped || silent_) {
        return !voice.stopped;
    }
    if (voice.channel == kMusicChannel) {
        return Mix_PlayingMusic() != 0;
    }
    return voice.channel >= 0 && Mix_Playing(voice.channel) != 0;
}

AudioEngine::Voice* AudioEngine::findVoice(int audioId) {
    auto it = voices_.find(audioId);
    return it != voices_.end() ? &it->second : nullptr;
}

const AudioEngine::Voice* AudioEngine::findVoice(int audioId) const {
    auto it = voices_.find(audioId);
    return it != voices_.end() ? &it->second : nullptr;
}

void AudioEngine::forgetFinished() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!voiceActive(it->second)) {
            int ch = it->second.channel;
            // The entry is cleared only if this voice still owns the channel; otherwise a newer
            // sound's ownership would be lost.
            if (ch >= 0 && static_cast<std::size_t>(ch) < channelOwner_.size() &&
                channelOwner_[static_cast<std::size_t>(ch)] == it->first) {
                channelOwner_[static_cast<std::size_t>(ch)] = 0;
            }
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

int AudioEngine::issue(Voice voice) {
    // Ids start at 1, which leaves 0 free to mean "no owner" in channelOwner_. The music channel
    // is negative and gets no entry there.
    int id = nextId_++;
    if (voice.channel >= 0 && static_cast<std::size_t>(voice.channel) < channelOwner_.size()) {
        channelOwner_[static_cast<std::size_t>(voice.channel)] = id;
    }
    voices_[id] = std::move(voice);
    return id;
}

// Music goes through issue() directly, so the listener hears of effects only.
int AudioEngine::issueEffect(Voice voice, const std::string& file) {
    const int id = issue(std::move(voice));
    if (effectListener_) {
        EffectListener tell = effectListener_;  // the listener may replace itself
        tell(file);
    }
    return id;
}

// Needs an open device, since loading converts the samples to its format. The key is the resolved
// path, so two names for one file share a chunk. A failed load is not remembered and is tried
// again on the next call.
Mix_Chunk* AudioEngine::chunkFor(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        logWarning("audio: cannot decode %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    ensureOpen();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        logWarning("audio: %s not found", file.c_str());
        return INVALID_AUDIO_ID;
    }
    forgetFinished();
    Voice voice;
    voice.loop = loop;
    voice.volume = clampVolume(volume);
    voice.path = path;
    if (silent_) {
        voice.stopped = !loop;  // a one-shot is over at once
        return issueEffect(std::move(voice), file);
    }
    Mix_Chunk* chunk = chunkFor(path);
    if (chunk == nullptr) {
        return INVALID_AUDIO_ID;
    }
    // The mixer picks a free channel. The count is of extra repeats: 0 plays once, -1 repeats
    // without end.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: the oldest one-shot gives way.
        for (const auto& [id, v] : voices_) {
            if (!v.loop && v.channel >= 0) {
                Mix_HaltChannel(v.channel);
                channel = Mix_PlayChannel(v.channel, chunk, loop ? -1 : 0);
                break;
            }
        }
        // If the restart failed, the halted sound is dropped here. If it succeeded, the old voice
        // still looks active because its channel is playing the new sound, and the owner check
        // below removes it.
        forgetFinished();
    }
    if (channel < 0) {
        log("audio: no free channel for %s", file.c_str());
        return INVALID_AUDIO_ID;
    }
    // A channel keeps the volume of its previous sound, so it has to be set for each playback.
    Mix_Volume(channel, mixVolume(voice.volume));
    voice.channel = channel;
    // A finished sound whose channel is taken again is forgotten here.
    if (static_cast<std::size_t>(channel) < channelOwner_.size()) {
        if (int old = channelOwner_[static_cast<std::size_t>(channel)]; old != 0) {
            voices_.erase(old);
        }
    }
    return issueEffect(std::move(voice), file);
}

int AudioEngine::playMusic(const std::string& file, bool loop, float volume) {
    ensureOpen();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        logWarning("audio: %s not found", file.c_str());
        return INVALID_AUDIO_ID;
    }
    // All tracks share one music channel, so the old voice must be marked by hand; once the new
    // track plays, the mixer's answer would make it look active again. A track that then fails to
    // load leaves no music playing.
    if (Voice* old = findVoice(musicId_)) {
        old->stopped = true;
    }
    if (!silent_) {
        Mix_HaltMusic();
        if (music_ != nullptr) {
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
        music_ = Mix_LoadMUS(path.c_str());
        if (music_ == nullptr) {
            logWarning("audio: cannot decode %s: %s", path.c_str(), Mix_GetError());
            return INVALID_AUDIO_ID;
        }
        Mix_VolumeMusic(mixVolume(volume));
        // Here the count is of plays, not extra repeats: 1 plays once, -1 without end.
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
            logWarning("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
            return INVALID_AUDIO_ID;
        }
    }
    forgetFinished();
    Voice voice;
    voice.channel = kMusicChannel;
    voice.loop = loop;
    voice.volume = clampVolume(volume);
    voice.path = path;
    voice.stopped = silent_ && !loop;
    musicId_ = issue(std::move(voice));
    return musicId_;
}

// Marks the voice but leaves it in voices_. uncache() and uncacheAll() call this while iterating
// over the map, so erasing here would invalidate their iterators.
void AudioEngine::stop(int audioId) {
    Voice* v = findVoice(audioId);
    if (v == nullptr || v->stopped) {
        return;
    }
    if (!silent_ && voiceActive(*v)) {
        if (v->channel == kMusicChannel) {
            Mix_HaltMusic();
        } else if (v->channel >= 0) {
            Mix_HaltChannel(v->channel);
        }
    }
    v->stopped = true;
}

void AudioEngine::stopAll() {
    if (sdlAudioUp_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [id, v] : voices_) {
        v.stopped = true;
    }
    forgetFinished();
}

void AudioEngine::pause(int audioId) {
    Voice* v = findVoice(audioId);
    if (v == nullptr || !voiceActive(*v)) {
        return;
    }
    if (!silent_) {
        if (v->channel == kMusicChannel) {
            Mix_PauseMusic();
        } else {
            Mix_Pause(v->channel);
        }
    }
    // In silent mode this flag is the whole effect; getState() reads it in both modes.
    v->paused = true;
}

void AudioEngine::resume(int audioId) {
    Voice* v = findVoice(audioId);
    if (v == nullptr || !v->paused || !voiceActive(*v)) {
        return;
    }
    if (!silent_) {
        if (v->channel == kMusicChannel) {
            Mix_ResumeMusic();
        } else {
            Mix_Resume(v->channel);
        }
    }
    v->paused = false;
}

void AudioEngine::pauseAll() {
    for (auto& [id, v] : voices_) {
        pause(id);
    }
}

// Also resumes voices that were paused one by one, not just those from pauseAll().
void AudioEngine::resumeAll() {
    for (auto& [id, v] : voices_) {
        resume(id);
    }
}

void AudioEngine::setVolume(int audioId, float volume) {
    Voice* v = findVoice(audioId);
    if (v == nullptr) {
        return;
    }
    // Kept even when the voice no longer sounds, so getVolume() returns the clamped value while
    // the voice is in the table.
    v->volume = clampVolume(volume);
    if (!silent_ && voiceActive(*v)) {
        if (v->channel == kMusicChannel) {
            Mix_VolumeMusic(mixVolume(v->volume));
        } else {
            Mix_Volume(v->channel, mixVolume(v->volume));
        }
    }
}

float AudioEngine::getVolume(int audioId) const {
    const Voice* v = findVoice(audioId);
    return v != nullptr ? v->volume : 0.0f;
}

AudioEngine::AudioState AudioEngine::getState(int audioId) const {
    // Ids handed out so far are 1 to nextId_ - 1: with nextId_ at 4, id 3 is known, while 4, 0 and
    // -1 are Unknown.
    if (audioId <= 0 || audioId >= nextId_) {
        return AudioState::Unknown;
    }
    const Voice* v = findVoice(audioId);
    if (v == nullptr || !voiceActive(*v)) {
        return AudioState::Stopped;  // handed out once, since finished and forgotten
    }
    return v->paused ? AudioState::Paused : AudioState::Playing;
}

bool AudioEngine::isLoop(int audioId) const {
    const Voice* v = findVoice(audioId);
    return v != nullptr && v->loop;
}

bool AudioEngine::preload(const std::string& file) {
    ensureOpen();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        logWarning("audio: %s not found", file.c_str());
        return false;
    }
    // A silent engine decodes nothing, so finding the file is enough for success.
    return silent_ || chunkFor(path) != nullptr;
}

void AudioEngine::uncache(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    auto it = chunks_.find(path);
    if (it == chunks_.end()) {
        return;
    }
    for (auto& [id, v] : voices_) {
        // Playbacks must stop before their chunk is freed. Music is skipped by its negative
        // channel, as it streams from music_ and uses no chunk.
        if (v.path == path && v.channel >= 0) {
            stop(id);
        }
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
    forgetFinished();
}

void AudioEngine::uncacheAll() {
    for (auto& [id, v] : voices_) {
        if (v.channel >= 0) {
            stop(id);
        }
    }
    for (auto& [path, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    forgetFinished();
}

}  // namespace cw
