#version 120
// The finishing pass's blur: nine taps of a Gaussian along `step` (texels of the source; texel
// is one of them), read as five bilinear taps. With step 0 it is a plain bilinear average: the
// source made half as large. The alpha carries the vignette for the grade (1: as drawn), which
// is smooth enough to be read between the glow's texels.

uniform sampler2D picture;
uniform vec2 texel;
uniform vec2 step;
uniform vec2 aspect; // (width / height, 1) of the picture

varying vec2 vUv;

const float VIGNETTE = 0.2; // darkening in the corners

// Corners darkened along the square of the distance from the centre (1 in a corner).
float vignette()
{
    vec2 p = (vUv - 0.5) * aspect;
    float r2 = dot(p, p) / dot(0.5 * aspect, 0.5 * aspect);
    return 1.0 - VIGNETTE * smoothstep(0.3, 1.0, r2);
}

void main()
{
    vec2 d1 = step * texel * 1.3846153846;
    vec2 d2 = step * texel * 3.2307692308;
    vec3 sum = texture2D(picture, vUv).rgb * 0.2270270270;
    sum += (texture2D(picture, vUv + d1).rgb + texture2D(picture, vUv - d1).rgb) * 0.3162162162;
    sum += (texture2D(picture, vUv + d2).rgb + texture2D(picture, vUv - d2).rgb) * 0.0702702703;
    gl_FragColor = vec4(sum, vignette());
}
