// Logo point cloud, vertex program: one point per logo vertex. A lens moves over the logo;
// mLensPos.xy is its centre in the logo's model space, mLensPos.z how strongly it works (0 to 1).
// Under the lens the points spread out as under a magnifier, grow and brighten.
#version 120

uniform mat4 mWorldViewProj;
uniform mat4 mInvWorld;
uniform mat4 mTransWorld;
uniform vec3 mLensPos;
uniform float mPixelScale; // output pixels per layout pixel

varying vec4 vColor;

const float LENS_RADIUS = 0.75;  // model units
const float MAGNIFY = 1.3;       // extra scale at the lens centre
const float BASE_SIZE = 1.7;     // layout pixels, at the camera's distance of 5
const float TINT = 5.0;          // the vertex colour is a dark green: lift it

void main()
{
    vec2 offset = gl_Vertex.xy - mLensPos.xy;
    float hit = exp(-dot(offset, offset) / (LENS_RADIUS * LENS_RADIUS));
    float lens = mLensPos.z * hit;
    vec4 position = vec4(mLensPos.xy + offset * (1.0 + MAGNIFY * lens), gl_Vertex.zw);
    gl_Position = mWorldViewProj * position;

    // The logo's plane normal turned by the node: seen edge-on, thousands of points fall on
    // one line, so each gets dimmer as the logo turns away.
    float facing = abs(normalize((mTransWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz).z);
    float light = mix(0.03, 1.0, facing * facing);

    gl_PointSize = (BASE_SIZE + 1.6 * lens) * 5.0 / max(gl_Position.w, 0.5) * mPixelScale;
    vec3 glow = gl_Color.rgb * TINT + lens * vec3(0.4, 0.55, 0.7);
    vColor = vec4(glow * light, 1.0);
}
