#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/serial/net_dictionary.h"
#include "engine/serial/net_list.h"

namespace eng {
class Transform;
}

namespace Quillmoor {

// x, y: a handle's local position; z: its local Euler z in degrees.
struct Vector3S {
    float x = 0, y = 0, z = 0;
    Vector3S() = default;
    Vector3S(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    bool operator==(const Vector3S&) const = default;

    static constexpr std::string_view kClassName = "Quillmoor.PoseMaker+Posimation+Vector3S";
    template <class Self, class V>
    static void fields(Self& r, V& v) {
        v("x", r.x);
        v("y", r.y);
        v("z", r.z);
    }
};

// One handle at one key.
struct Frame {
    std::string TransformName;
    Vector3S Properties;
    bool operator==(const Frame&) const = default;

    static constexpr std::string_view kClassName = "Quillmoor.PoseMaker+Posimation+Frame";
    template <class Self, class V>
    static void fields(Self& r, V& v) {
        v("TransformName", r.TransformName);
        v("Properties", r.Properties);
    }
};

using FrameList = eng::NetList<Frame>;
// Key time in seconds to the key's frames.
using TimelineMap = eng::NetDictionary<float, FrameList>;

// A user-made pose animation: key poses of the pose skeleton's handles. The
// frame operations work on a handle list (the hips first, then each solver's
// transform); a null handle is skipped.
struct Posimation {
    std::string FileName;
    bool Repeats = false;
    TimelineMap Timeline;

    // Adds a key holding the current pose of every handle, in handle order.
    // A key that exists already is an error (std::invalid_argument).
    void AddFrames(float time, std::span<eng::Transform* const> handles);
    // Poses the handles from the key; frames naming no handle are ignored.
    // False when there is no such key.
    bool ReadFrames(float time, std::span<eng::Transform* const> handles) const;
    // Stores the handles' current pose into the key's existing frames, keeping
    // their count and order. False when there is no such key.
    bool SetFrames(float time, std::span<eng::Transform* const> handles);
    void RemoveFrames(float time);
    // Rebuilds the map with its keys inserted in ascending order.
    void SortTimelineFramesByTime();

    bool operator==(const Posimation&) const = default;

    static constexpr std::string_view kClassName = "Quillmoor.PoseMaker+Posimation";
    template <class Self, class V>
    static void fields(Self& r, V& v) {
        v("FileName", r.FileName);
        v("Repeats", r.Repeats);
        v("Timeline", r.Timeline);
    }
};

}  // namespace Quillmoor
