// Tempo map: piecewise-linear beat-to-time through the marks.
#include "tempo_map.h"

#include <iterator>

namespace music {

// Keeps the marks rising strictly in both beat and time, so seconds() can interpolate between
// neighbours without dividing by zero.
bool TempoMap::mark(double beat, double at)
{
    if (beat <= 0.0)
        return false;
    auto next = marks.lower_bound(beat);
    if (next != marks.end() && (next->first == beat || next->second <= at))
        return false;
    if (std::prev(next)->second >= at)
        return false;
    marks[beat] = at;
    return true;
}

double TempoMap::seconds(double beat) const
{
    auto next = marks.upper_bound(beat);
    auto prev = next == marks.begin() ? next : std::prev(next);
    // Past the last mark the nominal beat applies: with 96 pinned at 50.992 s and a 0.531 s beat,
    // beat 100 falls at 53.116 s.
    if (next == marks.end() || next == marks.begin())
        return prev->second + (beat - prev->first) * beatSeconds;
    const double slope = (next->second - prev->second) / (next->first - prev->first);
    return prev->second + (beat - prev->first) * slope;
}

} // namespace music
