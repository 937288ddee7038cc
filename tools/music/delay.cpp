// Ping-pong delay: the left input feeds the left line, whose output crosses to the right
// line, and so on; a one-pole low-pass in the loop makes each repeat darker.
#include <vector>

#include "effects.h"

namespace music {

void applyDelay(const StereoBuffer& send, float seconds, float feedback, StereoBuffer& out)
{
    const size_t length = static_cast<size_t>(seconds * SAMPLE_RATE);
    if (length == 0)
        return;
    std::vector<float> lineL(length, 0.0f), lineR(length, 0.0f);
    float toneL = 0.0f, toneR = 0.0f;
    size_t pos = 0;
    for (size_t f = 0; f < send.frames(); ++f) {
        const float echoL = lineL[pos], echoR = lineR[pos];
        toneL += 0.45f * (echoR - toneL);
        toneR += 0.45f * (echoL - toneR);
        // Mono input enters on the left only; the crossing makes it bounce.
        lineL[pos] = 0.5f * (send.left[f] + send.right[f]) + feedback * toneL;
        lineR[pos] = feedback * toneR;
        out.left[f] += echoL;
        out.right[f] += echoR;
        pos = pos + 1 == length ? 0 : pos + 1;
    }
}

} // namespace music
