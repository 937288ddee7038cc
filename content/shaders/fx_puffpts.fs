#version 120
// Transition puffs: the puff texture, premultiplied by its alpha and lit by the vertex program.
// The material adds it to the frame (one, one minus source colour), so crowds glow, never clip.

uniform sampler2D texture;

varying vec2 vUv;
varying vec3 vLight;

void main()
{
    vec4 puff = texture2D(texture, vUv);
    gl_FragColor = vec4(puff.rgb * puff.a * vLight, 1.0);
}
