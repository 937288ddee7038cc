#version 120
// Transition puffs: the puff texture, premultiplied by its alpha and lit by the vertex program.
// The material adds it to the frame (one, one minus source colour), so crowds glow, never clip.
// A quad's texture coordinates come from its vertices; a sprite's from its place in the point.

uniform sampler2D texture;
uniform float mSprites;

varying vec2 vUv;
varying vec2 vSpan;
varying vec3 vLight;

void main()
{
    vec2 uv = mSprites > 0.5 ? vUv + (gl_PointCoord - 0.5) * vSpan : vUv;
    vec4 puff = texture2D(texture, uv);
    gl_FragColor = vec4(puff.rgb * puff.a * vLight, 1.0);
}
