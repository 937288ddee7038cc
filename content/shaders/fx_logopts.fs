// Logo point cloud, pixel program: the point's colour as a soft round dot (point sprites are on
// while the logo draws), added to what is below it.
#version 120

varying vec4 vColor;

void main()
{
    float d = length(gl_PointCoord - vec2(0.5)) * 2.0;
    gl_FragColor = vColor * (1.0 - smoothstep(0.55, 1.0, d));
}
