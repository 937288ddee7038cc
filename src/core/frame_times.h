// The player's own frame times (jubilee --frame-times FILE): every frame the loop shows, with its
// demo time, the real time since the frame before, its picture's scale and the rows it drew, written as CSV when the
// show ends. The loop records into room made before it starts; nothing is written while it runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/fx.h"

class FrameTimes {
public:
    explicit FrameTimes(const Schedule& schedule);

    // Makes room for 1000 s of frames at 200 a second (frames past it are not kept) and starts
    // the real clock: the first frame's time is counted from here.
    void start();
    // A frame for demo time `timeMs`, its picture drawn at `scale` of each side of the area, has
    // just been presented, with the rows shown at that time.
    void frameShown(int timeMs, float scale = 1.0f);

    // The CSV: a header "time_s,frame_ms,scale,rows", then one line per frame in the order shown:
    // its demo time in seconds, the real ms since the one before, the picture's scale, and the
    // names of the schedule's rows shown at that time, separated by spaces. False with `error` when it cannot be written.
    bool write(const std::string& path, std::string& error) const;

private:
    struct Shown {
        int timeMs;
        double frameMs;
        float scale;
        uint32_t rows; // bit i: the schedule's row i was shown (the first 32 rows)
    };
    Schedule schedule;
    std::vector<Shown> shown;
    double lastMs = 0;
};
