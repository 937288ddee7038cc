// The resolution governor: the player draws the picture into a smaller part of the frame when
// the machine cannot keep the target frame rate, and the finishing pass scales it up to the
// whole area. This is its rule, a pure function of the recent frames, and the steps it moves in.
// Must hold: a step changes only how many pixels are drawn, never what the picture shows.
#pragma once

// Each side of the picture, as a share of the area's, from step 0 (the whole area) down to
// about half; the last step is the smallest.
constexpr float PICTURE_SCALES[] = {1.0f, 0.9f, 0.8f, 0.71f, 0.63f, 0.56f, 0.5f};
constexpr int PICTURE_SCALE_STEPS = sizeof PICTURE_SCALES / sizeof PICTURE_SCALES[0];

// The frame time the governor aims at: one refresh of a display of `refreshHz`, held between 60
// and 30 frames a second (60 when the refresh is unknown, 0 or less).
double targetFrameMs(double refreshHz);

// The step after frames of `recentMs` (their mean, drawn at `step`) against `targetMs`: one step
// down when they were slower than SLOW_MARGIN times the target (a machine that waits for the
// display's refresh takes one refresh a frame, give or take a millisecond, and must stay where
// it is); one step up when the frames, their pixel work grown by the larger area, would still
// take at most HEADROOM of the target; else the same step. Steps stay within 0 and
// PICTURE_SCALE_STEPS - 1.
constexpr double SLOW_MARGIN = 1.1;
constexpr double HEADROOM = 0.85;
int nextPictureStep(int step, double recentMs, double targetMs);

// A side of `side` pixels at `scale`, in whole pixels: at least 1, at most `side`.
int scaledSide(int side, float scale);

// Watches the player's frames and moves the picture's step by nextPictureStep once every
// GOVERNED_FRAMES frames drawn at one step (the first frame after a change left out: it makes
// the finishing pass's targets again). Off, it stays at step 0.
class PictureGovernor {
public:
    static constexpr int GOVERNED_FRAMES = 12;
    PictureGovernor(double targetMs, bool on)
        : targetMs(targetMs)
        , on(on)
    {
    }
    // A frame drawn at the current step took `frameMs`.
    void frameShown(double frameMs);
    int step() const { return current; }
    float scale() const { return PICTURE_SCALES[current]; }

private:
    double targetMs;
    bool on;
    int current = 0;
    int seen = 0;       // frames at the current step
    double sumMs = 0;   // of the frames counted
};
