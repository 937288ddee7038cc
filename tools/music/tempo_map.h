// Beats to seconds. The score pins chosen beats to exact times ("mark 96 50.992"), so every
// hand-over of the picture falls on its beat; between two marks the beat length is constant,
// after the last mark it is the score's nominal beat. Beat 0 is always at 0 s.
#pragma once

#include <map>

namespace music {

class TempoMap {
public:
    explicit TempoMap(double beatSeconds = 0.5310) : beatSeconds(beatSeconds) {}
    void setBeat(double seconds) { beatSeconds = seconds; }
    // False when the mark would make time run backwards or stand still.
    bool mark(double beat, double seconds);
    double seconds(double beat) const;
    // Every pinned beat and its time, beat 0 included.
    const std::map<double, double>& pins() const { return marks; }

private:
    double beatSeconds;
    std::map<double, double> marks{{0.0, 0.0}};
};

} // namespace music
