#pragma once
#include <vector>

namespace eng {

// A value over time through key frames, with cubic Hermite segments.
class AnimationCurve {
  public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };
    enum class Wrap { ClampForever, Loop, PingPong };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) { sortKeys(); }
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float value);

    float evaluate(float time) const;
    void addKey(Key key);
    // A key with the default (smooth) tangents, refreshing its neighbours'
    // too. A key at a time that has one already is refused: the first stays.
    bool addKey(float time, float value);
    // Gives every key the tangents of a smooth curve through its neighbours
    // (flat at the ends).
    void smoothTangents();
    // Treats the values as angles in degrees and shifts each key by whole
    // turns so it is within half a turn of the one before: 350 then 10 turns
    // 20 degrees, not back 340. Tangents are smoothed again.
    void unwrapAngles();

    const std::vector<Key>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float duration() const { return keys_.empty() ? 0 : keys_.back().time - keys_.front().time; }
    Wrap preWrap = Wrap::ClampForever;
    Wrap postWrap = Wrap::ClampForever;

  private:
    void sortKeys();
    void smoothTangent(std::size_t i);
    float wrapTime(float time) const;
    std::vector<Key> keys_;
};

}  // namespace eng
