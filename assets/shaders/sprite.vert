#version 330 core
// Sprites, lines, trails and particles: world position, texture coordinate
// and a premultiplied colour per vertex, and the mask that clips the vertex's
// sprite: its texture coordinate there, its rectangle, its mode and cutoff.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aMaskCoord;
layout(location = 4) in vec4 aMaskRect;
layout(location = 5) in vec2 aMaskMode;

uniform mat4 uViewProjection;

out vec2 vTexCoord;
out vec4 vColor;
out vec2 vMaskCoord;
flat out vec4 vMaskRect;
flat out vec2 vMaskMode;

void main() {
    vTexCoord = aTexCoord;
    vColor = aColor;
    vMaskCoord = aMaskCoord;
    vMaskRect = aMaskRect;
    vMaskMode = aMaskMode;
    gl_Position = uViewProjection * vec4(aPosition, 0.0, 1.0);
}
