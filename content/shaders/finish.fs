#version 120
// The finishing pass's grade, over the whole picture: the glow added in light, a filmic tone
// curve (a shoulder that rolls what the glow lifts past white off towards it, a gentle S), the
// one colour grade every scene shares (shadows lifted towards a teal navy, highlights warmed,
// saturation eased) and the vignette the glow's alpha carries. Every step is a function of the
// pixel's own values and its place in the picture, so the picture is the same at any size.

uniform sampler2D picture;
uniform vec4 region; // where the picture lies in the texture: offset, size (0..1)
uniform vec4 inside; // the texel centres nearest the picture's edges: lowest x, y, highest x, y
uniform sampler2D glow; // the bright part at an eighth of the picture's size, blurred; the vignette

varying vec2 vUv;

const float GLOW = 0.5;
const float KNEE = 0.86;       // the shoulder starts here
const float CONTRAST = 0.15;   // of a full smoothstep S
const float SATURATION = 0.92; // 1: as drawn
const vec3 SHADOW_LIFT = vec3(0.008, 0.024, 0.044); // added in the darkest parts
// The shadows' colour is pulled towards the show's own navy (the opening's clear colour, which
// the pull leaves as it is), the highlights' towards a warm white.
const vec3 NAVY = vec3(34.0, 51.0, 85.0) / 255.0;
const float SHADOW_PULL = 0.4;
const vec3 HIGHLIGHT_TINT = vec3(1.06, 1.0, 0.9);

// Unchanged up to KNEE, then bent smoothly (no kink) towards 1: white comes out about 96 %
// bright, and what the glow lifts past white approaches 1 instead of clipping flat.
vec3 shoulder(vec3 c)
{
    vec3 over = max(c - KNEE, 0.0) / (1.0 - KNEE);
    return min(c, KNEE) + (1.0 - KNEE) * over * inversesqrt(1.0 + over * over);
}

void main()
{
    vec3 c = texture2D(picture, clamp(region.xy + vUv * region.zw, inside.xy, inside.zw)).rgb;
    vec4 g = texture2D(glow, vUv);
    c = shoulder(sqrt(c * c + GLOW * g.rgb));
    c = mix(c, c * c * (3.0 - 2.0 * c), CONTRAST);
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, SATURATION);
    float shadow = (1.0 - luma) * (1.0 - luma);
    float highlight = smoothstep(0.45, 1.0, luma);
    vec3 navy = NAVY * (luma / dot(NAVY, vec3(0.2126, 0.7152, 0.0722)));
    c = mix(c, navy, SHADOW_PULL * shadow * shadow);
    c *= mix(vec3(1.0), HIGHLIGHT_TINT, highlight * (1.0 - 0.6 * highlight));
    c += SHADOW_LIFT * (1.0 - c) * (1.0 - c);
    gl_FragColor = vec4(clamp(c * g.a, 0.0, 1.0), 1.0);
}
