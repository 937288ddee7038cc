// The show's motion steps. Where an effect moves by so much a step rather than by a formula of
// the time, it steps 60 times a second of demo time, on the grid the show was made at: step k
// lies at floor(k * 1000 / 60) ms. An effect counts the steps up to the time it is given, so
// its picture depends on that time alone, at any frame rate and wherever the show starts.
#pragma once

constexpr int STEPS_PER_SECOND = 60;

// The demo time of step k in whole ms: floor(k * 1000 / 60), for negative k too.
int stepTimeMs(int k);
// The last step at or before `timeMs`.
int lastStepAt(int timeMs);

// The first step whose time in seconds (stepTimeMs / 1000.0) satisfies `reached`, a test that
// is false before some step and true from it on; searched from the step at `nearMs`.
template <class Reached>
int firstStepWhere(int nearMs, Reached reached)
{
    int k = lastStepAt(nearMs);
    while (reached(stepTimeMs(k - 1) / 1000.0))
        --k;
    while (!reached(stepTimeMs(k) / 1000.0))
        ++k;
    return k;
}
