#version 330 core
// Textures hold premultiplied colour. "Outline" draws a rim of that many
// texels around the opaque part; "Highlight" lifts the colour toward white.
in vec2 vTexCoord;
in vec4 vColor;

uniform sampler2D uTexture;
uniform vec2 uTexelSize;
uniform float uOutline;
uniform vec4 uOutlineColor;
uniform float uHighlight;

out vec4 fragColor;

const vec2 kDirections[8] = vec2[8](vec2(1, 0), vec2(-1, 0), vec2(0, 1), vec2(0, -1),
                                    vec2(0.7071, 0.7071), vec2(-0.7071, 0.7071),
                                    vec2(0.7071, -0.7071), vec2(-0.7071, -0.7071));

void main() {
    vec4 color = texture(uTexture, vTexCoord) * vColor;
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
