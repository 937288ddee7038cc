#version 120
// The finishing pass's grade, over the whole picture: the glow added in light, a filmic tone
// curve (a shoulder that rolls what the glow lifts past white off towards it, a gentle S), the
// one colour grade every scene shares (shadows lifted towards a teal navy, highlights warmed,
// saturation eased) and a vignette. Every step is a function of the pixel's own values and its
// place in the picture, so the picture is the same at any size.

uniform sampler2D picture;
uniform sampler2D glow; // the bright part at a quarter of the picture's size, blurred
uniform vec2 aspect;    // (width / height, 1)

varying vec2 vUv;

const float GLOW = 0.5;
const float KNEE = 0.86;       // the shoulder starts here
const float CONTRAST = 0.15;   // of a full smoothstep S
const float SATURATION = 0.92; // 1: as drawn
const vec3 SHADOW_LIFT = vec3(0.008, 0.024, 0.044);
const vec3 HIGHLIGHT_TINT = vec3(0.04, 0.005, -0.045); // added times the light above mid grey
const float VIGNETTE = 0.2;    // darkening in the corners

// Unchanged up to KNEE, then bent smoothly (no kink) towards 1: white comes out about 96 %
// bright, and what the glow lifts past white approaches 1 instead of clipping flat.
vec3 shoulder(vec3 c)
{
    vec3 over = max(c - KNEE, 0.0) / (1.0 - KNEE);
    return min(c, KNEE) + (1.0 - KNEE) * over * inversesqrt(1.0 + over * over);
}

void main()
{
    vec3 c = texture2D(picture, vUv).rgb;
    c = shoulder(sqrt(c * c + GLOW * texture2D(glow, vUv).rgb));
    c = mix(c, c * c * (3.0 - 2.0 * c), CONTRAST);
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, SATURATION);
    vec3 dark = (1.0 - c) * (1.0 - c);
    c += SHADOW_LIFT * dark + HIGHLIGHT_TINT * max(luma - 0.5, 0.0);
    // Corners darkened along the square of the distance from the centre (1 in a corner).
    vec2 p = (vUv - 0.5) * aspect;
    float r2 = dot(p, p) / dot(0.5 * aspect, 0.5 * aspect);
    c *= 1.0 - VIGNETTE * smoothstep(0.3, 1.0, r2);
    gl_FragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
