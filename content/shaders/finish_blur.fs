#version 120
// The finishing pass's blur: nine taps of a Gaussian along `step` (texels of the source; texel
// is one of them), read as five bilinear taps. With step 0 it is a plain bilinear average: the
// source made half as large.

uniform sampler2D picture;
uniform vec2 texel;
uniform vec2 step;

varying vec2 vUv;

void main()
{
    vec2 d1 = step * texel * 1.3846153846;
    vec2 d2 = step * texel * 3.2307692308;
    vec3 sum = texture2D(picture, vUv).rgb * 0.2270270270;
    sum += (texture2D(picture, vUv + d1).rgb + texture2D(picture, vUv - d1).rgb) * 0.3162162162;
    sum += (texture2D(picture, vUv + d2).rgb + texture2D(picture, vUv - d2).rgb) * 0.0702702703;
    gl_FragColor = vec4(sum, 1.0);
}
