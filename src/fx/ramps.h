// Ramps of the demo time, in single precision, used by effects to fade and ease.
#pragma once

// With d = edge1 - edge0: when d is 0, 1 if x >= edge0 else 0; otherwise (x - edge0) / d
// clamped to [0, 1].
float linearStep(float x, float edge0, float edge1);
// 0 below edge0, 1 from edge1 on, s*s*(3 - 2s) in between with s = (x - edge0) / (edge1 - edge0).
float smoothStep(float x, float edge0, float edge1);
