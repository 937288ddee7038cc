#version 120
// The finishing pass's blur: nine by nine taps of a Gaussian, `step` texels of the source apart
// (texel is one of them) on each axis, read as five by five bilinear taps. The alpha carries the
// vignette for the grade (1: as drawn), which is smooth enough to be read between the glow's texels.

uniform sampler2D picture;
uniform vec2 texel;
uniform vec2 step;
uniform vec2 aspect; // (width / height, 1) of the picture

varying vec2 vUv;

const float VIGNETTE = 0.2; // darkening in the corners

// Where the five bilinear taps lie along an axis (in steps) and what each weighs.
const float AT[5] = float[5](-3.2307692308, -1.3846153846, 0.0, 1.3846153846, 3.2307692308);
const float WEIGHT[5] = float[5](0.0702702703, 0.3162162162, 0.2270270270, 0.3162162162, 0.0702702703);

// Corners darkened along the square of the distance from the centre (1 in a corner).
float vignette()
{
    vec2 p = (vUv - 0.5) * aspect;
    float r2 = dot(p, p) / dot(0.5 * aspect, 0.5 * aspect);
    return 1.0 - VIGNETTE * smoothstep(0.3, 1.0, r2);
}

void main()
{
    vec2 d = step * texel;
    vec3 sum = vec3(0.0);
    for (int y = 0; y < 5; ++y) {
        vec3 row = vec3(0.0);
        for (int x = 0; x < 5; ++x)
            row += texture2D(picture, vUv + d * vec2(AT[x], AT[y])).rgb * WEIGHT[x];
        sum += row * WEIGHT[y];
    }
    gl_FragColor = vec4(sum, vignette());
}
