#pragma once
// Field codecs for sound clips (by resource path) and mixer groups (by name);
// included by the source files that declare such fields, never by headers.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/scene/fields.h"

namespace eng {

template <>
struct FieldCodec<const AudioClip*> {
    static json save(const AudioClip* clip, const FieldWriteContext&) {
        return clip ? json(clip->resourcePath()) : json(nullptr);
    }
    static void load(const AudioClip*& clip, const json& j, const FieldReadContext&) {
        if (j.is_null()) {
            clip = nullptr;
            return;
        }
        if (!j.is_string()) detail::fieldTypeError("a sound path", j);
        clip = AudioClip::load(j.get<std::string>());
        if (!clip) throw FieldError("no playable sound \"" + j.get<std::string>() + "\"");
    }
};

template <>
struct FieldBytes<const AudioClip*> {
    static void write(const AudioClip* clip, ValueWriter& w) {
        if (clip)
            w.text(clip->resourcePath());
        else
            w.null();
    }
    static void read(const AudioClip*& clip, ValueReader& r) {
        if (r.peek() == ValueTag::Null) {
            r.tag();
            clip = nullptr;
            return;
        }
        std::string path(r.text());
        clip = AudioClip::load(path);
        if (!clip) throw FieldError("no playable sound \"" + path + "\"");
    }
};

template <>
struct FieldCodec<AudioMixerGroup*> {
    static json save(const AudioMixerGroup* group, const FieldWriteContext&) {
        return group ? json(group->name()) : json(nullptr);
    }
    static void load(AudioMixerGroup*& group, const json& j, const FieldReadContext&) {
        if (j.is_null()) {
            group = nullptr;
            return;
        }
        if (!j.is_string() || j.get<std::string>().empty())
            detail::fieldTypeError("a mixer group name", j);
        group = &AudioMixer::group(j.get<std::string>());
    }
};

}  // namespace eng
