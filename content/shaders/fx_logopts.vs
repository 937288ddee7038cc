// Logo point cloud, vertex program: one point per logo vertex, in warm gold against the night
// blue, paler at the top of the letters, each point a little brighter or dimmer and larger or
// smaller than its neighbours (a hash of its position). A lens moves over the logo; mLensPos.xy
// is its centre in the logo's model space, mLensPos.z how strongly it works (0 to 1). Under the
// lens the points spread out as under a magnifier, grow and turn white-hot. The picture is moved
// sideways so the logo's ends stand equally far from the screen's centre however it is turned.
#version 120

uniform mat4 mWorldViewProj;
uniform mat4 mInvWorld;
uniform mat4 mTransWorld;
uniform vec3 mLensPos;
uniform float mPixelScale;    // output pixels per layout pixel
uniform vec2 mLogoEnds;       // x of the logo's leftmost and rightmost point, model units

varying vec4 vColor;

const float LENS_RADIUS = 0.75; // model units
const float MAGNIFY = 1.3;      // extra scale at the lens centre
const float BASE_SIZE = 2.2;    // layout pixels, at the camera's distance of 5
const float LOGO_HALF_HEIGHT = 1.25; // model units, about
const vec3 GOLD_TOP = vec3(1.0, 0.93, 0.7);
const vec3 GOLD_BOTTOM = vec3(1.0, 0.62, 0.2);
const vec3 WHITE_HOT = vec3(1.0, 0.97, 0.9);

// Two values in [0, 1) from a position, without sin (the same on every driver).
vec2 hash(vec2 p)
{
    vec3 q = fract(vec3(p.xyx) * vec3(0.1031, 0.1030, 0.0973));
    q += dot(q, q.yzx + 33.33);
    return fract((q.xx + q.yz) * q.zy);
}

// Horizontal centre, in normalised device coordinates, of the logo's two ends as projected.
float projectedCentre()
{
    vec4 left = mWorldViewProj * vec4(mLogoEnds.x, 0.0, 0.0, 1.0);
    vec4 right = mWorldViewProj * vec4(mLogoEnds.y, 0.0, 0.0, 1.0);
    return 0.5 * (left.x / max(left.w, 0.1) + right.x / max(right.w, 0.1));
}

void main()
{
    vec2 offset = gl_Vertex.xy - mLensPos.xy;
    float hit = exp(-dot(offset, offset) / (LENS_RADIUS * LENS_RADIUS));
    float lens = mLensPos.z * hit;
    vec4 position = vec4(mLensPos.xy + offset * (1.0 + MAGNIFY * lens), gl_Vertex.zw);
    gl_Position = mWorldViewProj * position;
    gl_Position.x -= projectedCentre() * gl_Position.w;

    // The logo's plane normal turned by the node: seen edge-on, thousands of points fall on
    // one line, so each gets dimmer as the logo turns nearly edge-on; turned less than about
    // 55 degrees away it shines in full.
    float facing = abs(normalize((mTransWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz).z);
    float light = mix(0.03, 1.0, smoothstep(0.05, 0.6, facing));

    vec2 grain = hash(gl_Vertex.xy * 173.0 + 11.0);
    float size = BASE_SIZE * (0.8 + 0.4 * grain.y) + 1.6 * lens;
    gl_PointSize = size * 5.0 / max(gl_Position.w, 0.5) * mPixelScale;

    float height = clamp(0.5 - 0.5 * gl_Vertex.y / LOGO_HALF_HEIGHT, 0.0, 1.0);
    vec3 gold = mix(GOLD_TOP, GOLD_BOTTOM, height) * (0.75 + 0.25 * grain.x);
    vec3 colour = mix(gold, WHITE_HOT, lens);
    vColor = vec4(colour * light, 1.0);
}
