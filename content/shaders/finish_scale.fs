#version 120
// The finishing pass's last step for a picture the player drew smaller: the picture, graded at
// its own size, scaled up over the whole area, read between texels (the texture filters it).

uniform sampler2D picture;

varying vec2 vUv;

void main()
{
    gl_FragColor = vec4(texture2D(picture, vUv).rgb, 1.0);
}
