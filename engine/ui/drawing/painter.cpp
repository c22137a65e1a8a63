#include "engine/ui/drawing/painter.h"

#include <algorithm>

#include "engine/render/gl/gl_textures.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/ui/drawing/imgui_fonts.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/switch.h"
#include "engine/ui/text_field.h"

namespace eng::ui {
namespace {

// The longest start of `s` that fits `width` with "…" after it, cut between
// characters; `s` itself when it fits.
std::string shortened(const std::string& s, ImFont* font, float size, float width) {
    auto widthOf = [&](const char* b, const char* e) {
        return font->CalcTextSizeA(size, FLT_MAX, 0, b, e).x;
    };
    const char* begin = s.data();
    const char* cut = begin + s.size();
    if (widthOf(begin, cut) <= width) return s;
    const std::string ellipsis = "\u2026";
    float room = width - widthOf(ellipsis.data(), ellipsis.data() + ellipsis.size());
    auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    while (cut > begin && widthOf(begin, cut) > room) do
            --cut;
        while (cut > begin && continuation(*cut));
    while (cut > begin && cut[-1] == ' ') --cut;
    return std::string(begin, cut) + ellipsis;
}

ImVec2 v(Vec2 p) {
    return {p.x, p.y};
}

template <class T>
T* live(const GameObject& o) {
    T* c = o.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

Color tinted(Color c, const GameObject& o) {
    auto* s = live<Selectable>(o);
    if (!s) return c;
    Color t = s->stateTint();
    return {std::min(1.0f, c.r * t.r), std::min(1.0f, c.g * t.g), std::min(1.0f, c.b * t.b),
            c.a * t.a};
}

bool isBold(FontStyle s) {
    return s == FontStyle::Bold;
}

}  // namespace

ImU32 Painter::colour(Color c, const Element& e) const {
    return ImGui::ColorConvertFloat4ToU32(
        {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a * e.alpha)});
}

void Painter::paint(const UiFrame& frame) {
    // Scroll bars go over their lists, so they wait for the end of their canvas.
    std::vector<std::pair<const Element*, const ScrollView*>> bars;
    const Canvas* canvas = nullptr;
    auto flushBars = [&] {
        for (auto& [e, view] : bars) scrollbar(*e, *view, frame);
        bars.clear();
    };
    for (const Element& e : frame.elements()) {
        if (e.canvas != canvas || e.option != -1) flushBars();
        canvas = e.canvas;
        if (e.rect.empty() || e.clip.empty() || e.alpha <= 0) continue;
        list_.PushClipRect(v(e.clip.min()), v(e.clip.max()), true);
        if (e.option == -1) {
            element(e);
            if (auto* view = live<ScrollView>(*e.object); view && view->showScrollbar)
                bars.emplace_back(&e, view);
        } else if (e.option >= 0) {
            dropdownRow(e, *e.object->getComponent<Dropdown>());
        }
        list_.PopClipRect();
    }
    flushBars();
}

void Painter::element(const Element& e) {
    const GameObject& o = *e.object;
    if (live<Image>(o)) image(e);
    if (auto* s = live<Switch>(o); s && s->look == SwitchLook::Pill) pill(e);
    if (live<Slider>(o)) slider(e);
    if (live<Dropdown>(o)) dropdownBox(e);
    if (live<TextField>(o)) textField(e);
    if (auto* t = live<Text>(o)) text(e, *t);
}

void Painter::image(const Element& e) {
    const Image& img = *e.object->getComponent<Image>();
    Color c = tinted(img.color, *e.object);
    float radius = std::min(img.cornerRadius * e.scale, std::min(e.rect.width, e.rect.height) / 2);
    const Texture* texture = img.sprite() ? img.sprite()->texture().get() : img.texture().get();
    ScreenRect r = e.rect;
    if (img.renderTexture()) {
        // Nothing until its camera has drawn into it.
        if (unsigned drawn = drawnColourOf(img)) {
            const RenderTexture& target = *img.renderTexture();
            if (img.preserveAspect) r = fitted(r, {float(target.width()), float(target.height())});
            picture(drawn, r, {0, 1}, {1, 0}, c, e);
        }
    } else if (!texture) {
        list_.AddRectFilled(v(r.min()), v(r.max()), colour(c, e), radius);
    } else {
        // Texture rows go up, screen rows down: the top edge takes the upper uv.
        Vec2 lo{0, 0}, hi{1, 1}, pixels{float(texture->width()), float(texture->height())};
        if (img.sprite()) {
            lo = img.sprite()->uvMin();
            hi = img.sprite()->uvMax();
            pixels = {img.sprite()->rect().width, img.sprite()->rect().height};
        }
        if (img.preserveAspect) r = fitted(r, pixels);
        picture(gl::bindTexture(*texture), r, {lo.x, hi.y}, {hi.x, lo.y}, c, e);
    }
    if (const Material* m = img.sharedMaterial().get(); m && m->getFloat("_OutlineAlpha") > 0)
        outline(*m, e.rect, radius, e);
}

ScreenRect Painter::fitted(const ScreenRect& r, Vec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0) return r;
    float s = std::min(r.width / pixels.x, r.height / pixels.y);
    Vec2 size = pixels * s;
    return {r.x + (r.width - size.x) / 2, r.y + (r.height - size.y) / 2, size.x, size.y};
}

// Textures are uploaded premultiplied, so they blend as such for their quad.
unsigned Painter::drawnColourOf(const Image& img) {
    const RenderTexture* target = img.renderTexture().get();
    if (!target) return 0;
    const GpuTargetSlot& slot = target->gpu();
    return slot.context == gl::currentContext() ? slot.color : 0;
}

void Painter::picture(unsigned textureName, const ScreenRect& r, ImVec2 uvTopLeft,
                      ImVec2 uvBottomRight, Color c, const Element& e) {
    auto id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(textureName));
    float a = clamp01(c.a * e.alpha);
    ImU32 premultiplied =
        ImGui::ColorConvertFloat4ToU32({clamp01(c.r) * a, clamp01(c.g) * a, clamp01(c.b) * a, a});
    list_.AddCallback(
        [](const ImDrawList*, const ImDrawCmd*) {
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        },
        nullptr);
    list_.AddImage(id, v(r.min()), v(r.max()), uvTopLeft, uvBottomRight, premultiplied);
    list_.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

void Painter::outline(const Material& m, const ScreenRect& r, float radius, const Element& e) {
    float width = (m.hasFloat("_OutlineWidth") ? m.getFloat("_OutlineWidth") : 4) * e.scale;
    Color c = m.getColor("_OutlineColor");
    c.a *= clamp01(m.getFloat("_OutlineAlpha"));
    ScreenRect ring = r.inset(-width / 2, -width / 2, -width / 2, -width / 2);
    list_.AddRect(v(ring.min()), v(ring.max()), colour(c, e), radius + width / 2, 0, width);
}

void Painter::text(const Element& e, const Text& t) {
    float size = t.fontSize * e.scale;
    bool bold = isBold(t.style);
    const std::string& line = t.shorten && !t.wrap
                                  ? shortened(t.text, fonts_.pick(size, bold), size, e.rect.width)
                                  : t.text;
    label(line, size, bold, e.rect, t.alignment, t.wrap, colour(t.color, e));
}

void Painter::pill(const Element& e) {
    const Switch& s = *e.object->getComponent<Switch>();
    const ScreenRect& r = e.rect;
    float radius = r.height / 2;
    list_.AddRectFilled(v(r.min()), v(r.max()),
                        colour(tinted(s.isOn() ? s.onColor : s.offColor, *e.object), e), radius);
    float knob = radius - std::max(3.0f, r.height * 0.09f);
    float x = s.isOn() ? r.x + r.width - radius : r.x + radius;
    list_.AddCircleFilled({x, r.y + radius}, knob, colour(tinted(s.knobColor, *e.object), e), 32);
}

void Painter::slider(const Element& e) {
    const Slider& s = *e.object->getComponent<Slider>();
    ScreenRect track = Slider::track(e.rect);
    float mid = e.rect.y + e.rect.height / 2;
    float thickness = std::max(4.0f, e.rect.height * 0.16f);
    float x = track.x + track.width * s.normalizedValue();
    ImVec2 lo{track.x - thickness / 2, mid - thickness / 2};
    ImVec2 hi{track.x + track.width + thickness / 2, mid + thickness / 2};
    list_.AddRectFilled(lo, hi, colour(tinted(s.trackColor, *e.object), e), thickness / 2);
    list_.AddRectFilled(lo, {x, hi.y}, colour(tinted(s.fillColor, *e.object), e), thickness / 2);
    float radius = e.rect.height * 0.34f;
    list_.AddCircleFilled({x, mid + 1.5f}, radius + 1.5f, colour({0, 0, 0, 0.3f}, e), 32);
    list_.AddCircleFilled({x, mid}, radius, colour(tinted(s.handleColor, *e.object), e), 32);
}

void Painter::dropdownBox(const Element& e) {
    const Dropdown& d = *e.object->getComponent<Dropdown>();
    const ScreenRect& r = e.rect;
    float pad = r.height * 0.3f;
    list_.AddRectFilled(v(r.min()), v(r.max()), colour(tinted(d.boxColor, *e.object), e),
                        r.height * 0.22f);
    label(d.selectedText(), d.fontSize * e.scale, false, r.inset(pad, 0, pad * 2.5f, 0),
          TextAnchor::MiddleLeft, false, colour(d.textColor, e));
    float a = r.height * 0.12f, cx = r.x + r.width - pad * 1.3f, cy = r.y + r.height / 2;
    ImU32 arrow = colour(d.textColor, e);
    if (d.expanded())
        list_.AddTriangleFilled({cx - a, cy + a / 2}, {cx + a, cy + a / 2}, {cx, cy - a}, arrow);
    else
        list_.AddTriangleFilled({cx - a, cy - a / 2}, {cx, cy + a}, {cx + a, cy - a / 2}, arrow);
}

void Painter::dropdownRow(const Element& e, const Dropdown& d) {
    const ScreenRect& r = e.rect;
    list_.AddRectFilled(v(r.min()), v(r.max()), colour(d.listColor, e));
    Color mark = d.highlightColor;
    if (e.option == d.value()) {
        mark.a *= 0.35f;
        list_.AddRectFilled(v(r.min()), v(r.max()), colour(mark, e));
    } else if (r.contains({ImGui::GetIO().MousePos.x, ImGui::GetIO().MousePos.y})) {
        mark.a *= 0.15f;
        list_.AddRectFilled(v(r.min()), v(r.max()), colour(mark, e));
    }
    float pad = r.height * 0.3f;
    label(d.options[e.option], d.fontSize * e.scale, false, r.inset(pad, 0, pad, 0),
          TextAnchor::MiddleLeft, false, colour(d.textColor, e));
}

void Painter::textField(const Element& e) {
    const TextField& f = *e.object->getComponent<TextField>();
    const ScreenRect& r = e.rect;
    list_.AddRectFilled(v(r.min()), v(r.max()), colour(tinted(f.boxColor, *e.object), e),
                        r.height * 0.22f);
    if (f.editing()) return;  // ImGui's own input field shows the text while editing
    Color c = f.textColor;
    if (f.text().empty()) c.a *= 0.45f;
    float size = f.fontSize * e.scale;
    ScreenRect box = r.inset(r.height * 0.3f, 0, r.height * 0.3f, 0);
    const std::string& shown = f.text().empty() ? f.placeholder : f.text();
    label(shortened(shown, fonts_.pick(size, false), size, box.width), size, false, box,
          TextAnchor::MiddleLeft, false, colour(c, e));
}

void Painter::scrollbar(const Element& e, const ScrollView& view, const UiFrame& frame) {
    const Element* content = view.content ? frame.find(*view.content) : nullptr;
    if (!content || content->rect.height <= e.rect.height) return;
    float width = 6 * e.scale, inset = 4 * e.scale;
    float length = std::max(40 * e.scale, e.rect.height * e.rect.height / content->rect.height);
    float top = e.rect.y + (e.rect.height - length) * (1 - view.verticalPosition());
    float x = e.rect.x + e.rect.width - inset - width;
    list_.PushClipRect(v(e.clip.min()), v(e.clip.max()), true);
    list_.AddRectFilled({x, top}, {x + width, top + length}, colour(view.scrollbarColor, e),
                        width / 2);
    list_.PopClipRect();
}

void Painter::label(const std::string& s, float size, bool bold, const ScreenRect& r, TextAnchor a,
                    bool wrap, ImU32 c) {
    if (s.empty() || size <= 0) return;
    ImFont* font = fonts_.pick(size, bold);
    float scale = size / font->FontSize;
    // Lines first, so every line of a wrapped text is aligned on its own.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* end = s.data() + s.size();
    for (const char* p = s.data(); p < end;) {
        const char* stop = std::find(p, end, '\n');
        const char* cut = wrap ? font->CalcWordWrapPositionA(scale, p, stop, r.width) : stop;
        if (cut == p) cut = std::min(stop, p + 1);
        lines.emplace_back(p, cut);
        p = cut;
        while (p < end && (*p == ' ' || *p == '\n')) {
            bool newline = *p == '\n';
            ++p;
            if (newline) break;
        }
    }
    float lineHeight = size * 1.15f;
    float total = lineHeight * static_cast<float>(lines.size()) - (lineHeight - size);
    int column = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    float y = r.y + (r.height - total) * (row * 0.5f);
    for (auto [b, e] : lines) {
        float width = font->CalcTextSizeA(size, FLT_MAX, 0, b, e).x;
        float x = r.x + (r.width - width) * (column * 0.5f);
        list_.AddText(font, size, {std::round(x), std::round(y)}, c, b, e);
        y += lineHeight;
    }
}

}  // namespace eng::ui
