// ffmpeg as a child process reading raw RGB frames (bottom row first) on its standard input
// and writing an H.264 file, one per segment of the capture's video; the segments' join.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/process.h"

class VideoPipe {
public:
    // Starts ffmpeg for `file` (video only). False when ffmpeg cannot start.
    bool open(const std::string& file, int fps, int width, int height);
    bool write(const std::vector<unsigned char>& rgb);
    // Closes the pipe and waits for ffmpeg; true when it finished cleanly.
    bool close();

private:
    ChildId child = -1;
    FILE* out = nullptr;
};

// The file of segment `index` of the video `file`.
std::string videoSegment(const std::string& file, int index);

// Joins segments 0 .. count-1 of `file` into `file` without re-encoding, muxing in
// data/music.ogg from `musicFromSeconds` on when it exists (padded or cut to the video's
// length), and removes them.
bool joinVideoSegments(const std::string& file, int count, double musicFromSeconds);
