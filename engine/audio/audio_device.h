#pragma once
#include <cstdint>

#include "engine/math/vec.h"

namespace eng {

class AudioClip;

// A claim on one voice of the pool. It goes stale when the voice is given to
// another sound or the device is reopened.
struct VoiceHandle {
    int index = -1;
    std::uint64_t serial = 0;
    explicit operator bool() const { return index >= 0; }
};

// How far in front of the sound plane the listener sits: positional sounds at
// this distance or nearer play at full level, farther ones fade.
inline constexpr float kListenerDistance = 10;

// How a voice sounds right now.
struct VoiceParams {
    float gain = 1;
    float pitch = 1;  // a speed factor, never negative: backwards play uses a reversed buffer
    Vec3 position;    // relative to the listener
    bool looping = false;
};

// The sound output and its fixed pool of voices. The speakers are used when
// they can be opened; headless runs and machines without a sound card get the
// silent device instead, which mixes exactly as much as the game's frames ask
// (advance), so playback, time and voice stealing behave the same, repeatably.
class AudioDevice {
  public:
    enum class Output { None, Speakers, Silent };

    // Opens on first use: the silent device when headless (or when the
    // environment has SDL_AUDIODRIVER=dummy or ALSOFT_DRIVERS=null), else the
    // speakers, falling back to the silent device and, should even that fail,
    // to none.
    static Output output();
    static void open();
    static void openSilent();
    static void close();

    // Resizes the pool (32 voices by default); every voice stops.
    static void setVoiceCount(int count);
    static int voiceCount();
    static int busyVoiceCount();

    // The silent device mixes `seconds` of output; the speakers mix on their own.
    static void advance(float seconds);
    // Loudest absolute sample (0..1) of the last advance of the silent device.
    static float lastPeak();

    // A voice playing `clip` (its reversed copy when `reversed`) from `offset`
    // seconds into that buffer; an empty handle when the pool has no voice
    // for this priority. The least important voice gives way first.
    static VoiceHandle start(const AudioClip& clip, bool reversed, float offset, int priority,
                             const VoiceParams& params);
    static void stop(VoiceHandle voice);
    static bool isPlaying(VoiceHandle voice);
    // Seconds into the buffer the voice is playing.
    static float offset(VoiceHandle voice);
    static void seek(VoiceHandle voice, float offset);
    static void update(VoiceHandle voice, const VoiceParams& params);
};

}  // namespace eng
