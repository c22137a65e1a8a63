#version 330 core
// Textures hold premultiplied colour. "Outline" draws a rim of that many
// texels around the opaque part; "Highlight" lifts the colour toward white.
// A masked sprite keeps its pixels where the mask's picture is opaque
// (inside) or clear (outside): cut at the cutoff (hard) or weighted (soft).
in vec2 vTexCoord;
in vec4 vColor;
in vec2 vMaskCoord;
flat in vec4 vMaskRect;
flat in vec2 vMaskMode;

uniform sampler2D uTexture;
uniform sampler2D uMaskTexture;
uniform vec2 uTexelSize;
uniform float uOutline;
uniform vec4 uOutlineColor;
uniform float uHighlight;

out vec4 fragColor;

const vec2 kDirections[8] = vec2[8](vec2(1, 0), vec2(-1, 0), vec2(0, 1), vec2(0, -1),
                                    vec2(0.7071, 0.7071), vec2(-0.7071, 0.7071),
                                    vec2(0.7071, -0.7071), vec2(-0.7071, -0.7071));

float maskCoverage() {
    int mode = int(vMaskMode.x + 0.5);
    if (mode == 0) return 1.0;
    bool within = all(greaterThanEqual(vMaskCoord, vMaskRect.xy)) &&
                  all(lessThanEqual(vMaskCoord, vMaskRect.zw));
    float alpha = within ? texture(uMaskTexture, vMaskCoord).a : 0.0;
    float opaque = mode <= 2 ? (alpha > vMaskMode.y / 255.0 ? 1.0 : 0.0) : alpha;
    return (mode == 1 || mode == 3) ? opaque : 1.0 - opaque;
}

void main() {
    float coverage = maskCoverage();
    if (coverage <= 0.0) discard;
    vec4 color = texture(uTexture, vTexCoord) * vColor * coverage;
    if (uOutline > 0.0) {
        float rim = 0.0;
        for (int i = 0; i < 8; ++i)
            rim = max(rim, texture(uTexture, vTexCoord + kDirections[i] * uTexelSize * uOutline).a);
        vec4 outline = vec4(uOutlineColor.rgb * uOutlineColor.a, uOutlineColor.a) * rim * vColor.a;
        color = color + outline * (1.0 - color.a);
    }
    color.rgb = mix(color.rgb, vec3(color.a), clamp(uHighlight, 0.0, 1.0));
    fragColor = color;
}
