#pragma once
// Lets an AnimationCurve be a declared field: a list of keys, each
// [time, value] or [time, value, inTangent, outTangent]; or
// {"keys": [...], "smooth": true, "preWrap": "Loop", "postWrap": "ClampForever"}.
#include "engine/animation/animation_curve.h"
#include "engine/scene/fields.h"

QM_ENUM_NAMES(eng::AnimationCurve::Wrap, "ClampForever", "Loop", "PingPong");

namespace eng {

template <>
struct FieldCodec<AnimationCurve> {
    static json save(const AnimationCurve& c, const FieldWriteContext& ctx);
    static void load(AnimationCurve& c, const json& j, const FieldReadContext& ctx);
};

template <>
struct FieldBytes<AnimationCurve> {
    static void write(const AnimationCurve& c, ValueWriter& w);
    static void read(AnimationCurve& c, ValueReader& r);
};

}  // namespace eng
