#include "engine/animation/curve_field.h"

namespace eng {

json FieldCodec<AnimationCurve>::save(const AnimationCurve& c, const FieldWriteContext& ctx) {
    json keys = json::array();
    for (const auto& k : c.keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return {{"keys", keys},
            {"preWrap", FieldCodec<AnimationCurve::Wrap>::save(c.preWrap, ctx)},
            {"postWrap", FieldCodec<AnimationCurve::Wrap>::save(c.postWrap, ctx)}};
}

void FieldCodec<AnimationCurve>::load(AnimationCurve& c, const json& j,
                                      const FieldReadContext& ctx) {
    const json& keys = j.is_object() ? j.value("keys", json::array()) : j;
    if (!keys.is_array()) detail::fieldTypeError("a list of curve keys", j);
    std::vector<AnimationCurve::Key> out;
    bool tangentsGiven = false;
    for (const json& k : keys) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            detail::fieldTypeError("curve keys of [time, value] or [time, value, in, out]", k);
        for (const json& n : k)
            if (!n.is_number()) detail::fieldTypeError("numbers in a curve key", k);
        AnimationCurve::Key key{k[0].get<float>(), k[1].get<float>()};
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
            tangentsGiven = true;
        }
        out.push_back(key);
    }
    AnimationCurve curve(std::move(out));
    bool smooth = j.is_object() ? j.value("smooth", !tangentsGiven) : !tangentsGiven;
    if (smooth) curve.smoothTangents();
    if (j.is_object()) {
        if (j.contains("preWrap"))
            FieldCodec<AnimationCurve::Wrap>::load(curve.preWrap, j["preWrap"], ctx);
        if (j.contains("postWrap"))
            FieldCodec<AnimationCurve::Wrap>::load(curve.postWrap, j["postWrap"], ctx);
    }
    c = std::move(curve);
}

// As save writes it, keys with their tangents, which load then keeps.
void FieldBytes<AnimationCurve>::write(const AnimationCurve& c, ValueWriter& w) {
    w.map(3);
    w.key("keys");
    w.list(c.keys().size());
    for (const auto& k : c.keys()) {
        float f[4]{k.time, k.value, k.inTangent, k.outTangent};
        w.floats(f, 4);
    }
    w.key("postWrap");
    FieldBytes<AnimationCurve::Wrap>::write(c.postWrap, w);
    w.key("preWrap");
    FieldBytes<AnimationCurve::Wrap>::write(c.preWrap, w);
}

void FieldBytes<AnimationCurve>::read(AnimationCurve& c, ValueReader& r) {
    if (r.map() != 3) r.mismatch("a curve");
    r.key("keys");
    std::vector<AnimationCurve::Key> keys(r.list());
    for (auto& k : keys) {
        float f[4]{};
        if (r.floats(f, 4, "a curve key") != 4) r.mismatch("a curve key");
        k = {f[0], f[1], f[2], f[3]};
    }
    AnimationCurve curve(std::move(keys));
    r.key("postWrap");
    FieldBytes<AnimationCurve::Wrap>::read(curve.postWrap, r);
    r.key("preWrap");
    FieldBytes<AnimationCurve::Wrap>::read(curve.preWrap, r);
    c = std::move(curve);
}

}  // namespace eng
