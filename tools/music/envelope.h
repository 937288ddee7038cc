// ADSR envelope for the synth voices' amplitude and filter. Linear attack, exponential
// decay and release (times are to within 1% of the target), so notes never start or stop
// with a step: the voice renderer relies on it for click-free note ends.
#pragma once

namespace music {

struct EnvelopeShape {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.2f;     // seconds to (almost) the sustain level
    float sustain = 1.0f;   // level while the note is held, 0..1
    float release = 0.1f;   // seconds to (almost) silence after the note ends
};

class Envelope {
public:
    explicit Envelope(const EnvelopeShape& shape);
    // The level for the next sample; `held` is false from the note's end on.
    float next(bool held);

private:
    EnvelopeShape shape;
    float level = 0.0f;
    bool attacking = true;
    float attackStep, decayCoef, releaseCoef;
};

} // namespace music
