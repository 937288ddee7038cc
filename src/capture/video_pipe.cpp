// The ffmpeg child of a video capture (raw frames in, one H.264 segment out), and the join of
// the segments with the music; both are children started through platform/process.h.
#include "capture/video_pipe.h"

#include <cstdio>
#include <filesystem>

namespace {

// Every segment's settings, so segments join without re-encoding.
const std::vector<std::string> VIDEO_CODEC_ARGS = {"-vf", "vflip", "-c:v", "libx264", "-preset", "veryfast",
    "-crf", "18", "-pix_fmt", "yuv420p"};

} // namespace

bool VideoPipe::open(const std::string& file, int fps, int width, int height)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Raw video has no header, so format, size and rate must be given before the input; at 640x480
    // ffmpeg cuts a frame every 640 * 480 * 3 = 921600 bytes.
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo",
        "-pixel_format", "rgb24", "-video_size", size, "-framerate", std::to_string(fps), "-i", "pipe:0"};
    args.insert(args.end(), VIDEO_CODEC_ARGS.begin(), VIDEO_CODEC_ARGS.end());
    // After "--" a name that starts with a dash is still taken as the output file.
    args.insert(args.end(), {"--", file});
    child = startChildReading(args, out);
    return child > 0 && out != nullptr;
}

// Needs a successful open(); blocks while the pipe is full.
bool VideoPipe::write(const std::vector<unsigned char>& rgb)
{
    return std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
}

bool VideoPipe::close()
{
    // Closing the pipe is ffmpeg's end of input, so it comes before the wait, which would
    // otherwise never end.
    if (out)
        std::fclose(out);
    out = nullptr;
    const bool ok = waitChild(child) == 0;
    child = -1;
    return ok;
}

std::string videoSegment(const std::string& file, int index)
{
    char suffix[32];
    // Index 7 of "a.mp4" gives "a.mp4.part007.mp4".
    std::snprintf(suffix, sizeof suffix, ".part%03d.mp4", index);
    return file + suffix;
}

bool joinVideoSegments(const std::string& file, int count, double musicFromSeconds)
{
    const std::string list = file + ".parts.txt";
    FILE* f = std::fopen(list.c_str(), "w");
    if (!f)
        return false;
    for (int i = 0; i < count; ++i)
        std::fprintf(f, "file '%s'\n", videoSegment(file, i).c_str());
    // Flushes the list to disk before ffmpeg reads it.
    std::fclose(f);
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "concat", "-safe",
        "0", "-i", list};
    if (std::filesystem::exists("data/music.ogg")) {
        char from[32];
        std::snprintf(from, sizeof from, "%.6f", musicFromSeconds);
        // Standing before its input, -ss seeks in the music, not the video; apad adds endless
        // silence, so -shortest ends the file with the video.
        args.insert(args.end(), {"-ss", from, "-i", "data/music.ogg", "-map", "0:v", "-map", "1:a", "-c:a", "aac",
            "-b:a", "192k", "-af", "apad", "-shortest"});
    }
    args.insert(args.end(), {"-c:v", "copy", "--", file});
    const bool ok = runChild(args);
    std::remove(list.c_str());
    for (int i = 0; i < count; ++i)
        std::remove(videoSegment(file, i).c_str());
    return ok;
}
