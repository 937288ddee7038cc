#version 120
// The finishing pass's bright part: for each texel of a target an eighth of the picture's size,
// the 8x8 pixels under it taken as four blocks of 4x4, eight pixels of each (texel: one pixel of
// the picture, read as it is) averaged in light (the square of the picture's value), keeping of
// each block only what is bright: neon, cores, sparks, a flare's crowd. The four are averaged.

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

// The block of 4x4 pixels whose centre, a pixel corner, lies `centre` pixels from vUv: the
// pixels' centres of a checkerboard of it, its bright part.
vec3 bright(vec2 centre)
{
    vec3 l = 0.125 * (light(centre + vec2(-1.5, -1.5)) + light(centre + vec2(0.5, -1.5))
                    + light(centre + vec2(-0.5, -0.5)) + light(centre + vec2(1.5, -0.5))
                    + light(centre + vec2(-1.5, 0.5)) + light(centre + vec2(0.5, 0.5))
                    + light(centre + vec2(-0.5, 1.5)) + light(centre + vec2(1.5, 1.5)));
    float peak = 0.5 * (max(max(l.r, l.g), l.b) + dot(l, vec3(0.2126, 0.7152, 0.0722)));
    return l * smoothstep(THRESHOLD, FULL, peak);
}

void main()
{
    // vUv lies on the corner the four blocks share.
    vec3 l = 0.25 * (bright(vec2(-2.0, -2.0)) + bright(vec2(2.0, -2.0)) + bright(vec2(-2.0, 2.0)) + bright(vec2(2.0, 2.0)));
    gl_FragColor = vec4(l, 1.0);
}
