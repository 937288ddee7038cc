#version 120
// Transition puffs. Each puff's four vertices share its centre; the normal carries the corner's
// offset (x, y: 0.01 units of the screen, x scaled for the aspect) and the puff's own random
// value (z). The quad is spread around the projected centre, so it always faces the viewer.
// mColor.a is the transition level: small twinkling motes at 0.02, a bright soft cloud at 1.
// mReach[k]: how far out (a fraction of the outline) the texture still reaches a brightness of
// 2^(k/8) times the outline's threshold, 0 past the brightest texel; a dim puff is shrunk,
// texture coordinates with it, to the part that still adds CUT_LEVEL to the frame, so it covers
// the same pixels it visibly lights, and a puff that nowhere adds that much shrinks to nothing.

uniform mat4 mWorldViewProj;
uniform float mTime;
uniform vec4 mColor;
uniform float mReach[72];

const float OUTLINE_THRESHOLD = 1.0 / 255.0; // OUTLINE_THRESHOLD in fx_puffpts.cpp
// Of 255: the faint rim a puff loses, under 2 % of its light, is lost in the crowd of a flare
// (mean frame difference about one level) and invisible around a lone mote.
const float CUT_LEVEL = 8.0;

varying vec2 vUv;
varying vec3 vLight;

void main()
{
    float g = gl_Normal.z;
    float flare = sqrt(clamp(mColor.a, 0.0, 1.0));

    // A slow loop of its own for every puff, so the cloud churns as it turns.
    vec3 drift = 0.07 * vec3(sin(mTime * (0.21 + 0.3 * g) + g * 31.0),
                             cos(mTime * (0.17 + 0.2 * g) + g * 17.0),
                             sin(mTime * (0.13 + 0.1 * g) + g * 53.0));
    vec4 p = mWorldViewProj * vec4(gl_Vertex.xyz + drift, 1.0);

    float twinkle = 0.55 + 0.45 * sin(mTime * (2.0 + 4.0 * g) + g * 200.0);
    float strength = mix(0.4 * twinkle, 0.12, flare);
    vec3 tint = mix(vec3(1.0, 0.82, 0.62), vec3(0.62, 0.82, 1.0), g);
    vLight = mColor.rgb * tint * strength * mix(1.0, 1.0 + flare, g);

    float peak = 255.0 * max(max(vLight.r, vLight.g), max(vLight.b, 1e-6));
    // The largest step whose threshold the puff's light lifts to no more than CUT_LEVEL.
    float k = floor(8.0 * log2(max(CUT_LEVEL / (peak * OUTLINE_THRESHOLD), 1.0)));
    float reach = mReach[int(min(k, 71.0))];

    float breath = 1.0 + 0.25 * sin(mTime * (1.3 + 1.7 * g) + g * 90.0);
    float size = mix(1.1, 8.0, flare) * (0.45 + g) * breath;
    // Nearer puffs are larger, up to twice their size at one unit.
    p.xy += gl_Normal.xy * (size * reach) * min(1.0, 2.0 * p.w);
    gl_Position = p;
    vUv = 0.5 + (gl_MultiTexCoord0.xy - 0.5) * reach;
}
