#include "construction/ropes/rope_bridge.h"

#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(RopeBridge, eng::ExecutionOrder::Default,
                  f("StartPoint", &RopeBridge::StartPoint);
                  f("EndPoint", &RopeBridge::EndPoint); f("constraints", &RopeBridge::constraints);
                  f("totalSegments", &RopeBridge::totalSegments);
                  f("singleSegmentLength", &RopeBridge::singleSegmentLength);
                  f("lineWidth", &RopeBridge::lineWidth); f("lengthSet", &RopeBridge::lengthSet);
                  f("lineRenderer", &RopeBridge::lineRenderer));

namespace {

// Every enabled picture, in the order they were enabled; the first steps them all.
std::vector<RopeBridge*>& live() {
    static std::vector<RopeBridge*> all;
    return all;
}

// Alike chains (as many points, as many passes) relaxed side by side: point
// p of lane l is at [p * kWidth + l], so one link of every lane is a few
// vector operations, which give exactly the results of the one-chain step.
struct Lanes {
    static constexpr std::size_t kWidth = 64;
    std::size_t points = 0;
    // The lanes in use, rounded up to whole vectors of the widest kind.
    std::size_t used = kWidth;
    std::vector<float> x, y;
    alignas(16) float rest[kWidth], startX[kWidth], startY[kWidth], endX[kWidth], endY[kWidth];

    // Empty lanes have every point on one spot and never move.
    void reset(std::size_t n, std::size_t chains) {
        points = n;
        used = std::min(kWidth, (chains + 7) / 8 * 8);
        x.assign(n * kWidth, 0);
        y.assign(n * kWidth, 0);
        for (std::size_t l = 0; l < kWidth; ++l)
            rest[l] = 1, startX[l] = startY[l] = endX[l] = endY[l] = 0;
    }
    void load(std::size_t lane, const RopeBridge& b) {
        for (std::size_t p = 0; p < points; ++p) {
            x[p * kWidth + lane] = b.ropeSegments[p].posNow.x;
            y[p * kWidth + lane] = b.ropeSegments[p].posNow.y;
        }
        rest[lane] = b.singleSegmentLength;
        startX[lane] = b.StartPoint.x, startY[lane] = b.StartPoint.y;
        endX[lane] = b.EndPoint.x, endY[lane] = b.EndPoint.y;
    }
    void store(std::size_t lane, RopeBridge& b) const {
        for (std::size_t p = 0; p < points; ++p)
            b.ropeSegments[p].posNow = {x[p * kWidth + lane], y[p * kWidth + lane]};
    }
    void pinEnds() {
        const std::size_t last = (points - 1) * kWidth;
        std::memcpy(&x[0], startX, used * sizeof(float));
        std::memcpy(&y[0], startY, used * sizeof(float));
        std::memcpy(&x[last], endX, used * sizeof(float));
        std::memcpy(&y[last], endY, used * sizeof(float));
    }
    // Brings points i and i + 1 of every lane to the rest length, as
    // RopeBridge::relax does for one.
    void relax(std::size_t i) {
        float* ax = &x[i * kWidth];
        float* ay = &y[i * kWidth];
        float* bx = ax + kWidth;
        float* by = ay + kWidth;
#if defined(__SSE2__)
        const __m128 least = _mm_set1_ps(0.00001f), half = _mm_set1_ps(0.5f);
        for (std::size_t l = 0; l < used; l += 4) {
            __m128 dx = _mm_sub_ps(_mm_loadu_ps(ax + l), _mm_loadu_ps(bx + l));
            __m128 dy = _mm_sub_ps(_mm_loadu_ps(ay + l), _mm_loadu_ps(by + l));
            __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
            __m128 f = _mm_div_ps(_mm_sub_ps(d, _mm_load_ps(rest + l)), d);
            f = _mm_and_ps(f, _mm_cmpgt_ps(d, least));
            __m128 cx = _mm_mul_ps(dx, f), cy = _mm_mul_ps(dy, f);
            if (i != 0) {
                cx = _mm_mul_ps(cx, half);
                cy = _mm_mul_ps(cy, half);
                _mm_storeu_ps(ax + l, _mm_sub_ps(_mm_loadu_ps(ax + l), cx));
                _mm_storeu_ps(ay + l, _mm_sub_ps(_mm_loadu_ps(ay + l), cy));
            }
            _mm_storeu_ps(bx + l, _mm_add_ps(_mm_loadu_ps(bx + l), cx));
            _mm_storeu_ps(by + l, _mm_add_ps(_mm_loadu_ps(by + l), cy));
        }
#else
        for (std::size_t l = 0; l < used; ++l) {
            eng::Vec2 difference{ax[l] - bx[l], ay[l] - by[l]};
            float d = difference.magnitude();
            if (!(d > 0.00001f)) continue;
            eng::Vec2 change = difference * ((d - rest[l]) / d);
            if (i != 0) {
                change = change * 0.5f;
                ax[l] -= change.x, ay[l] -= change.y;
            }
            bx[l] += change.x, by[l] += change.y;
        }
#endif
    }
#if defined(__x86_64__)
    // The same link eight lanes at a time where the processor allows: the
    // operations are the same exactly rounded ones, so the points land on
    // the same bits, in half the instructions.
    __attribute__((target("avx"))) void relaxWide(std::size_t i) {
        float* ax = &x[i * kWidth];
        float* ay = &y[i * kWidth];
        float* bx = ax + kWidth;
        float* by = ay + kWidth;
        const __m256 least = _mm256_set1_ps(0.00001f), half = _mm256_set1_ps(0.5f);
        for (std::size_t l = 0; l < used; l += 8) {
            __m256 dx = _mm256_sub_ps(_mm256_loadu_ps(ax + l), _mm256_loadu_ps(bx + l));
            __m256 dy = _mm256_sub_ps(_mm256_loadu_ps(ay + l), _mm256_loadu_ps(by + l));
            __m256 d = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)));
            __m256 f = _mm256_div_ps(_mm256_sub_ps(d, _mm256_loadu_ps(rest + l)), d);
            f = _mm256_and_ps(f, _mm256_cmp_ps(d, least, _CMP_GT_OQ));
            __m256 cx = _mm256_mul_ps(dx, f), cy = _mm256_mul_ps(dy, f);
            if (i != 0) {
                cx = _mm256_mul_ps(cx, half);
                cy = _mm256_mul_ps(cy, half);
                _mm256_storeu_ps(ax + l, _mm256_sub_ps(_mm256_loadu_ps(ax + l), cx));
                _mm256_storeu_ps(ay + l, _mm256_sub_ps(_mm256_loadu_ps(ay + l), cy));
            }
            _mm256_storeu_ps(bx + l, _mm256_add_ps(_mm256_loadu_ps(bx + l), cx));
            _mm256_storeu_ps(by + l, _mm256_add_ps(_mm256_loadu_ps(by + l), cy));
        }
    }
#endif
    // Every link of every lane, one pass.
    void relaxAll() {
#if defined(__x86_64__)
        static const bool wide = __builtin_cpu_supports("avx");
        if (wide) {
            for (std::size_t i = 0; i + 1 < points; ++i) relaxWide(i);
            return;
        }
#endif
        for (std::size_t i = 0; i + 1 < points; ++i) relax(i);
    }
};

}  // namespace

void RopeBridge::ResetStatics() {
    live().clear();
}

void RopeBridge::onEnabled() {
    live().push_back(this);
}

void RopeBridge::onDisabled() {
    std::erase(live(), this);
}

void RopeBridge::onFirstFrame() {
    lineRenderer = getComponent<eng::LineRenderer>();
    ropeSegments.clear();
    eng::Vec2 point = StartPoint;
    for (int i = 0; i < totalSegments; ++i) {
        ropeSegments.push_back({point, point});
        point.y -= singleSegmentLength;
    }
}

void RopeBridge::onPhysicsStep() {
    // The pictures only read anchors written outside the physics steps, so
    // stepping all of them at the first one's turn changes nothing.
    if (live().empty() || live().front() != this) return;
    SimulateAll(live(), eng::Physics::gravity(), eng::Time::fixedDeltaTime());
}

// While time stands still the chain still follows bodies the user drags.
void RopeBridge::onLateUpdate() {
    if (eng::Time::timeScale() == 0) Simulate(eng::Physics::gravity(), eng::Time::fixedDeltaTime());
    draw();
}

bool RopeBridge::ready() const {
    return ropeSegments.size() >= 2 && singleSegmentLength > 0;
}

void RopeBridge::Simulate(eng::Vec2 gravity, float dt) {
    SimulateAll({this}, gravity, dt);
}

void RopeBridge::SimulateAll(const std::vector<RopeBridge*>& bridges, eng::Vec2 gravity, float dt) {
    // Scratch space only, kept between steps to spare its allocations.
    static Lanes lanes;
    static std::vector<RopeBridge*> group;
    group.clear();
    auto stepGroup = [&] {
        if (group.empty()) return;
        lanes.reset(group.front()->ropeSegments.size(), group.size());
        for (std::size_t l = 0; l < group.size(); ++l) {
            group[l]->moveFreely(gravity, dt);
            lanes.load(l, *group[l]);
        }
        for (int pass = 0; pass < group.front()->constraints; ++pass) {
            lanes.pinEnds();
            lanes.relaxAll();
        }
        for (std::size_t l = 0; l < group.size(); ++l) lanes.store(l, *group[l]);
        group.clear();
    };
    for (RopeBridge* b : bridges) {
        if (!b->ready()) continue;
        bool alike =
            group.empty() || (b->ropeSegments.size() == group.front()->ropeSegments.size() &&
                              b->constraints == group.front()->constraints);
        if (!alike || group.size() == Lanes::kWidth) stepGroup();
        group.push_back(b);
    }
    stepGroup();
}

void RopeBridge::moveFreely(eng::Vec2 gravity, float dt) {
    float k = eng::distance(StartPoint, EndPoint) / singleSegmentLength;
    // Both ends on one point: the chain hangs from it without the gravity share.
    eng::Vec2 pull = k > 0 ? gravity / k : eng::Vec2{};
    for (std::size_t i = 1; i < ropeSegments.size(); ++i) {
        RopeSegment& s = ropeSegments[i];
        eng::Vec2 velocity = s.posNow - s.posOld;
        s.posOld = s.posNow;
        s.posNow += (velocity + pull) * dt;
    }
}

void RopeBridge::draw() {
    eng::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    line->startWidth = lineWidth;
    line->endWidth = lineWidth;
    line->points.resize(ropeSegments.size());
    for (std::size_t i = 0; i < ropeSegments.size(); ++i)
        line->points[i] = eng::Vec3{ropeSegments[i].posNow, 0};
}

}  // namespace Quillmoor
