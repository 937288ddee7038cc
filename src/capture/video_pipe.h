// ffmpeg as a child process reading raw RGB frames (bottom row first) on its standard input
// and writing an H.264 file; the capture's video and its slices are all made through it.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

// The settings every video of the capture is encoded with, so slices join without re-encoding.
extern const std::vector<std::string> VIDEO_CODEC_ARGS;

class VideoPipe {
public:
    // Starts ffmpeg for `file`; with `music`, data/music.ogg (when it exists) is muxed in,
    // padded with silence or cut to the video's length. False when ffmpeg cannot start.
    bool open(const std::string& file, int fps, int width, int height, bool music);
    bool write(const std::vector<unsigned char>& rgb);
    // Closes the pipe and waits for ffmpeg; true when it finished cleanly.
    bool close();

private:
    pid_t child = -1;
    FILE* out = nullptr;
};

// Runs `args` (args[0] is looked up on PATH) and waits; true when it exited 0.
bool runProgram(const std::vector<std::string>& args);
