#version 120
// The finishing pass's bright part: for each texel of a target a quarter of the picture's size,
// eight of the 4x4 pixels under it (texel: one pixel of the picture, read as it is), averaged in
// light (the square of the picture's value), keeping only what is bright: neon, cores, sparks,
// a flare's crowd.

uniform sampler2D picture;
uniform vec2 texel;
uniform vec4 region; // where the picture lies in the texture: offset, size (0..1)
uniform vec4 inside; // the texel centres nearest the picture's edges: lowest x, y, highest x, y

varying vec2 vUv;

// Light below this (0..1, between the luminance and the brightest channel, so that a lit
// surface of a pure colour glows less than neon or white) does not glow; at FULL all of it does.
const float THRESHOLD = 0.62;
const float FULL = 1.0;

vec3 light(vec2 offset)
{
    vec3 c = texture2D(picture, clamp(region.xy + vUv * region.zw + texel * offset, inside.xy, inside.zw)).rgb;
    return c * c;
}

void main()
{
    // vUv lies on a pixel corner; the pixels' centres, a checkerboard of the 4x4.
    vec3 l = 0.125 * (light(vec2(-1.5, -1.5)) + light(vec2(0.5, -1.5)) + light(vec2(-0.5, -0.5)) + light(vec2(1.5, -0.5))
                    + light(vec2(-1.5, 0.5)) + light(vec2(0.5, 0.5)) + light(vec2(-0.5, 1.5)) + light(vec2(1.5, 1.5)));
    float peak = 0.5 * (max(max(l.r, l.g), l.b) + dot(l, vec3(0.2126, 0.7152, 0.0722)));
    gl_FragColor = vec4(l * smoothstep(THRESHOLD, FULL, peak), 1.0);
}
