// Logo point cloud, pixel program: the point's colour, added to what is below it.
#version 120

varying vec4 vColor;

void main()
{
    gl_FragColor = vColor;
}
