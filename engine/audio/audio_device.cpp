#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_choice.h"
#include "engine/platform/platform.h"
#include "engine/util/log.h"

namespace eng {
namespace {

constexpr int kDefaultVoiceCount = 32;
constexpr int kMaxVoiceCount = 255;
constexpr int kSilentRate = 22050;
constexpr int kRenderChunkFrames = 2048;
constexpr float kMaxSourceGain = 4;  // lets a group be raised a little above 0 dB

struct Voice {
    ALuint source = 0;
    std::uint64_t serial = 0;
    int priority = 0;
    std::uint64_t startOrder = 0;
    float lastOffset = 0;  // the latest offset the playing buffer accepts
};

struct Buffers {
    ALuint forward = 0;
    ALuint reversed = 0;
};

struct Loopback {
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT supports = nullptr;
};

struct DeviceState {
    bool opened = false;
    AudioDevice::Output output = AudioDevice::Output::None;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    Loopback loopback;
    bool floatSamples = true;
    int voiceCount = kDefaultVoiceCount;
    std::vector<Voice> voices;
    std::unordered_map<std::uint32_t, Buffers> buffers;
    std::vector<float> floatScratch;
    std::vector<std::int16_t> shortScratch;
    double pendingFrames = 0;
    float lastPeak = 0;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

// Serials and start order only ever grow, so a handle from before a reopen stays stale.
std::uint64_t gNextSerial = 1;
std::uint64_t gNextStartOrder = 1;

void createVoices() {
    DeviceState& s = state();
    s.voices.clear();
    for (int i = 0; i < s.voiceCount; ++i) {
        Voice v;
        alGetError();
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) {
            logWarning("audio: only " + std::to_string(i) + " voices are available");
            break;
        }
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(v.source, AL_REFERENCE_DISTANCE, kListenerDistance);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 1);
        alSourcef(v.source, AL_MAX_GAIN, kMaxSourceGain);
        s.voices.push_back(v);
    }
}

void destroyVoices() {
    DeviceState& s = state();
    for (Voice& v : s.voices) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    s.voices.clear();
}

bool makeContext(const ALCint* attributes) {
    DeviceState& s = state();
    s.context = alcCreateContext(s.device, attributes);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        if (s.context) alcDestroyContext(s.context);
        s.context = nullptr;
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    createVoices();
    return true;
}

bool openSpeakers() {
    DeviceState& s = state();
    s.device = alcOpenDevice(nullptr);
    if (!s.device) return false;
    if (!makeContext(nullptr)) return false;
    s.output = AudioDevice::Output::Speakers;
    return true;
}

Loopback findLoopback() {
    Loopback l;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return l;
    l.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    l.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    l.supports = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    return l;
}

bool openLoopback() {
    DeviceState& s = state();
    s.loopback = findLoopback();
    if (!s.loopback.open || !s.loopback.render || !s.loopback.supports) return false;
    s.device = s.loopback.open(nullptr);
    if (!s.device) return false;
    s.floatSamples = s.loopback.supports(s.device, kSilentRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 s.floatSamples ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 kSilentRate,
                                 0};
    if (!makeContext(attributes)) return false;
    s.output = AudioDevice::Output::Silent;
    s.pendingFrames = 0;
    return true;
}

void openWith(bool speakers) {
    AudioDevice::close();
    DeviceState& s = state();
    s.opened = true;
    if (speakers && openSpeakers()) return;
    if (openLoopback()) {
        if (speakers) logInfo("audio: no sound device could be opened; running silent");
        return;
    }
    s.output = AudioDevice::Output::None;
    logWarning("audio: neither a sound device nor a silent one could be opened; no sound");
}

ALenum formatOf(const AudioClip& clip) {
    return clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

ALuint upload(const AudioClip& clip, bool reversed) {
    std::vector<std::int16_t> samples = clip.pcm().samples;
    if (reversed) {
        const int c = clip.channels();
        const std::size_t frames = clip.frames();
        for (std::size_t i = 0; i < frames / 2; ++i)
            for (int k = 0; k < c; ++k)
                std::swap(samples[i * c + k], samples[(frames - 1 - i) * c + k]);
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, formatOf(clip), samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.frequency());
    return buffer;
}

ALuint bufferFor(const AudioClip& clip, bool reversed) {
    Buffers& b = state().buffers[clip.id()];
    ALuint& name = reversed ? b.reversed : b.forward;
    if (!name) name = upload(clip, reversed);
    return name;
}

void deleteBuffers() {
    for (auto& [id, b] : state().buffers) {
        if (b.forward) alDeleteBuffers(1, &b.forward);
        if (b.reversed) alDeleteBuffers(1, &b.reversed);
    }
    state().buffers.clear();
}

Voice* live(VoiceHandle h) {
    auto& voices = state().voices;
    if (h.index < 0 || h.index >= static_cast<int>(voices.size())) return nullptr;
    Voice& v = voices[h.index];
    return v.serial == h.serial ? &v : nullptr;
}

ALint sourceState(const Voice& v) {
    ALint st = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &st);
    return st;
}

std::vector<VoiceState> voiceStates() {
    std::vector<VoiceState> out;
    for (const Voice& v : state().voices) {
        ALint st = sourceState(v);
        out.push_back({st == AL_PLAYING || st == AL_PAUSED, v.priority, v.startOrder});
    }
    return out;
}

void apply(const Voice& v, const VoiceParams& p) {
    alSourcef(v.source, AL_GAIN, std::max(0.0f, p.gain));
    alSourcef(v.source, AL_PITCH, std::clamp(p.pitch, 0.0f, 255.0f));
    alSource3f(v.source, AL_POSITION, p.position.x, p.position.y, p.position.z);
    alSourcei(v.source, AL_LOOPING, p.looping ? AL_TRUE : AL_FALSE);
}

float lastOffsetOf(const AudioClip& clip) {
    return static_cast<float>(clip.frames() - 1) / clip.frequency();
}

float peakOf(const DeviceState& s, int frames) {
    float peak = 0;
    const int n = frames * 2;
    for (int i = 0; i < n; ++i) {
        float x = s.floatSamples ? s.floatScratch[i] : s.shortScratch[i] / 32768.0f;
        peak = std::max(peak, std::fabs(x));
    }
    return peak;
}

// Headless runs, and environments that ask other libraries for no sound,
// get the silent device without trying the speakers.
bool silenceWanted() {
    auto is = [](const char* name, std::string_view value) {
        const char* v = std::getenv(name);
        return v && value == v;
    };
    return Platform::headless() || is("SDL_AUDIODRIVER", "dummy") || is("ALSOFT_DRIVERS", "null");
}

}  // namespace

AudioDevice::Output AudioDevice::output() {
    if (!state().opened) open();
    return state().output;
}

void AudioDevice::open() {
    openWith(!silenceWanted());
}

void AudioDevice::openSilent() {
    openWith(false);
}

void AudioDevice::close() {
    DeviceState& s = state();
    if (s.context) {
        destroyVoices();
        deleteBuffers();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device) alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.output = Output::None;
    s.opened = false;
    s.lastPeak = 0;
}

void AudioDevice::setVoiceCount(int count) {
    DeviceState& s = state();
    s.voiceCount = std::clamp(count, 1, kMaxVoiceCount);
    if (!s.context) return;
    destroyVoices();
    createVoices();
}

int AudioDevice::voiceCount() {
    output();
    return static_cast<int>(state().voices.size());
}

int AudioDevice::busyVoiceCount() {
    int busy = 0;
    for (const VoiceState& v : voiceStates()) busy += v.busy;
    return busy;
}

void AudioDevice::advance(float seconds) {
    DeviceState& s = state();
    if (s.output != Output::Silent || !(seconds > 0)) return;
    s.pendingFrames += static_cast<double>(seconds) * kSilentRate;
    int frames = static_cast<int>(s.pendingFrames);
    s.pendingFrames -= frames;
    s.floatScratch.resize(kRenderChunkFrames * 2);
    s.shortScratch.resize(kRenderChunkFrames * 2);
    s.lastPeak = 0;
    while (frames > 0) {
        int n = std::min(frames, kRenderChunkFrames);
        void* out = s.floatSamples ? static_cast<void*>(s.floatScratch.data())
                                   : static_cast<void*>(s.shortScratch.data());
        s.loopback.render(s.device, out, n);
        s.lastPeak = std::max(s.lastPeak, peakOf(s, n));
        frames -= n;
    }
}

float AudioDevice::lastPeak() {
    return state().lastPeak;
}

VoiceHandle AudioDevice::start(const AudioClip& clip, bool reversed, float offset, int priority,
                               const VoiceParams& params) {
    if (output() == Output::None) return {};
    int index = chooseVoice(voiceStates(), priority);
    if (index < 0) return {};
    Voice& v = state().voices[index];
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(bufferFor(clip, reversed)));
    apply(v, params);
    v.lastOffset = lastOffsetOf(clip);
    float at = std::clamp(offset, 0.0f, v.lastOffset);
    if (at > 0) alSourcef(v.source, AL_SEC_OFFSET, at);
    alSourcePlay(v.source);
    v.serial = gNextSerial++;
    v.priority = priority;
    v.startOrder = gNextStartOrder++;
    return {index, v.serial};
}

void AudioDevice::stop(VoiceHandle voice) {
    if (Voice* v = live(voice)) {
        alSourceStop(v->source);
        v->serial = gNextSerial++;
    }
}

bool AudioDevice::isPlaying(VoiceHandle voice) {
    const Voice* v = live(voice);
    return v && sourceState(*v) == AL_PLAYING;
}

float AudioDevice::offset(VoiceHandle voice) {
    const Voice* v = live(voice);
    if (!v) return 0;
    ALfloat seconds = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioDevice::seek(VoiceHandle voice, float offset) {
    if (const Voice* v = live(voice))
        alSourcef(v->source, AL_SEC_OFFSET, std::clamp(offset, 0.0f, v->lastOffset));
}

void AudioDevice::update(VoiceHandle voice, const VoiceParams& params) {
    if (const Voice* v = live(voice)) apply(*v, params);
}

}  // namespace eng
