#version 120
// Transition puffs. Each puff is drawn either as a quad, whose four vertices share its centre
// (the normal carries the corner's offset: x, y in 0.01 units of the screen, x scaled for the
// aspect; z the puff's own random value), or as a point sprite (one vertex at the centre).
// Both carry the random value's draw, 0..32767, in the colour's red and green bytes; where
// there are sprites, both passes read it there, so they agree to the bit on every puff.
// Either way the puff is spread around its projected centre, so it always faces the viewer.
// mColor.a is the transition level, 1 at a hand-over, 0.02 from 2.5 s on; the cloud makes of it
// a hit: a bright flare on the hand-over, back to small twinkling motes within about a second.
// mReach[k]: how far out (a fraction of the outline) the texture still reaches a brightness of
// 2^(k/8) times the outline's threshold, 0 past the brightest texel; a dim puff is shrunk,
// texture coordinates with it, to the part that still adds CUT_LEVEL to the frame, so it covers
// the same pixels it visibly lights, and a puff that nowhere adds that much shrinks to nothing.
// A software rasteriser shades each primitive in whole 4x4 blocks, so the two triangles of a
// small quad both pay for the blocks along its diagonal: a puff that lies wholly on the screen
// and is 1 to mMaxSprite pixels wide is a sprite (drawn by the sprite pass, mSprites 1), every
// other one a quad (mSprites 0); each pass sends the puffs of the other off the screen. (A
// point is clipped by its centre and drawn at least a pixel wide: hence the bounds.)
// The quad pass is sent only the quads this program may put on the screen, chosen on the CPU by
// its formulas (quadMayShow in fx_puffpts.cpp): a change here goes there too, and test_puffpts_gl
// compares the frames with those of every quad sent.

uniform mat4 mWorldViewProj;
uniform float mTime;
uniform vec4 mColor;
uniform float mReach[72];
uniform float mSprites;
uniform vec2 mUnit;     // the normal's offset for a corner of the texture's square: (x, y)
uniform vec2 mCorner;   // the outline's largest corner, -1..1 units of the square: (|u|, |v|)
uniform vec2 mViewport; // pixels
uniform float mMaxSprite; // pixels; 0: no sprites
// How far this driver's gl_PointCoord lies from the fragment's centre, in pixels along its axes:
// measured at init (pointCoordOffset in shader_constants.cpp).
uniform vec2 mPointCoordOffset;

const float OUTLINE_THRESHOLD = 1.0 / 255.0; // OUTLINE_THRESHOLD in fx_puffpts.cpp
// Of 255: the faint rim a puff loses is lost in the crowd of a flare and invisible around a lone
// mote: against whole texture squares, frames differ by about a level on average in a flare
// and a fifth of one at rest, and a flare's mean brightness is 1.5 % lower.
const float CUT_LEVEL = 10.0;
const vec4 AWAY = vec4(2.0, 2.0, 2.0, 1.0); // outside the view: clipped whole
const float REST_LEVEL = 0.02;    // mColor.a between hand-overs (updateEffects in timeline.cpp)
const float LEVEL_SECONDS = 2.5;  // mColor.a reaches REST_LEVEL this far from a hand-over
const float HIT_SECONDS = 0.22;   // the flare falls by e in this time from its peak
const float REST_FLARE = 0.1414;  // the motes between hand-overs: the square root of REST_LEVEL
const float FLARE_STRENGTH = 0.2; // a puff's light at the flare's peak

varying vec2 vUv;
varying vec2 vSpan; // sprites: the texture's span across the point; quads: 0
varying vec3 vLight;

float randomValue()
{
    if (mMaxSprite <= 0.0)
        return gl_Normal.z;
    vec2 bytes = floor(gl_Color.rg * 255.0 + 0.5);
    return (bytes.x * 256.0 + bytes.y) / 32767.0;
}

void main()
{
    float g = randomValue();
    // The level falls linearly with the time from the nearest hand-over; the flare falls off
    // exponentially with it, gone within a second either side, so a new scene shows from its start.
    float fromHandOver = (1.0 - clamp((mColor.a - REST_LEVEL) / (1.0 - REST_LEVEL), 0.0, 1.0)) * LEVEL_SECONDS;
    float flare = mix(REST_FLARE, 1.0, exp(-fromHandOver / HIT_SECONDS));

    // A slow loop of its own for every puff, so the cloud churns as it turns.
    vec3 drift = 0.07 * vec3(sin(mTime * (0.21 + 0.3 * g) + g * 31.0),
                             cos(mTime * (0.17 + 0.2 * g) + g * 17.0),
                             sin(mTime * (0.13 + 0.1 * g) + g * 53.0));
    vec4 p = mWorldViewProj * vec4(gl_Vertex.xyz + drift, 1.0);

    float twinkle = 0.55 + 0.45 * sin(mTime * (2.0 + 4.0 * g) + g * 200.0);
    float strength = mix(0.4 * twinkle, FLARE_STRENGTH, flare);
    vec3 tint = mix(vec3(1.0, 0.82, 0.62), vec3(0.62, 0.82, 1.0), g);
    vLight = mColor.rgb * tint * strength * mix(1.0, 1.0 + flare, g);

    float peak = 255.0 * max(max(vLight.r, vLight.g), max(vLight.b, 1e-6));
    // The largest step whose threshold the puff's light lifts to no more than CUT_LEVEL.
    float k = floor(8.0 * log2(max(CUT_LEVEL / (peak * OUTLINE_THRESHOLD), 1.0)));
    float reach = mReach[int(min(k, 71.0))];

    float breath = 1.0 + 0.25 * sin(mTime * (1.3 + 1.7 * g) + g * 90.0);
    float size = mix(1.1, 8.0, flare) * (0.45 + g) * breath;
    // Nearer puffs are larger, up to twice their size at one unit.
    float scale = size * min(1.0, 2.0 * p.w);

    // Half the texture square's width in clip units; the puff's half extent; its width in
    // pixels times p.w.
    vec2 square = mUnit * (scale * reach);
    vec2 extent = mCorner * square;
    float widthW = max(extent.x * mViewport.x, extent.y * mViewport.y);
    bool sprite = reach > 0.0 && p.w > 0.0 && all(lessThan(abs(p.xy) + extent, vec2(p.w)))
                  && widthW >= p.w && widthW <= mMaxSprite * p.w;

    if (mSprites > 0.5) {
        gl_Position = sprite ? p : AWAY;
        gl_PointSize = widthW / p.w;
        // Texture units per pixel as on the quad: reach / the square's width in pixels.
        // (gl_PointCoord.y grows downwards, v upwards.)
        vSpan = gl_PointSize * p.w * reach / (square * mViewport) * vec2(1.0, -1.0);
        // Taking the driver's offset back puts every sprite's texture where its quad has it: Mesa's
        // llvmpipe, drawing into a multisampled frame, gives gl_PointCoord half a pixel on from the
        // pixel's centre on both axes; a driver that follows GL gives it at the centre (0).
        vUv = vec2(0.5) - mPointCoordOffset * vSpan / gl_PointSize;
    } else {
        p.xy += gl_Normal.xy * (scale * reach);
        gl_Position = sprite ? AWAY : p;
        vUv = 0.5 + (gl_MultiTexCoord0.xy - 0.5) * reach;
        vSpan = vec2(0.0);
    }
}
