#version 120
// The finishing pass's one vertex shader: a rectangle over the whole target, drawn from -1 to 1
// on both axes, and where each corner lies in the texture it reads (0..1).

varying vec2 vUv;

void main()
{
    gl_Position = vec4(gl_Vertex.xy, 0.0, 1.0);
    vUv = gl_Vertex.xy * 0.5 + 0.5;
}
