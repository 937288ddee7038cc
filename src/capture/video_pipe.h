// ffmpeg as a child process reading raw RGB frames (bottom row first) on its standard input
// and writing an H.264 file, one per segment of the capture's video; the segments' join.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/process.h"
struct CaptureOptions;

class VideoPipe {
public:
    // Starts ffmpeg for `file` (video only) at the options' size, rate, --crf and --preset.
    // False when ffmpeg cannot start.
    bool open(const std::string& file, const CaptureOptions& options);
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
// data/music.ogg from the video's first frame on when it exists (48 kHz AAC, padded or cut to
// end with the video), and removes them. The file starts both streams at 0 without edit lists,
// and has its index at the front.
bool joinVideoSegments(const std::string& file, int count, const CaptureOptions& options);

// Whether the video's encoder (ffmpeg) can be run: false, with one line in `why`, when there
// is none on PATH. Asked before any frame is drawn.
bool videoEncoderFound(std::string& why);

// The ffmpeg arguments that encode every segment alike (so they join without re-encoding):
// BT.709 in TV range, tagged in the stream and the file, closed groups of videoGroupFrames.
std::vector<std::string> videoCodecArguments(const CaptureOptions& options);
