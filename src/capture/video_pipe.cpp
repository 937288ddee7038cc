// The ffmpeg child of a video capture (raw frames in, one H.264 segment out), and the join of
// the segments with the music; both are children started through platform/process.h.
#include "capture/video_pipe.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "capture/capture.h"
#include "platform/process.h"

namespace {

// AAC's encoder delay: the first frame of samples it writes comes before the music. Without
// an edit list to hide it, the music goes in that much later so the two stay in step.
constexpr int AUDIO_RATE = 48000;
constexpr int AAC_DELAY_SAMPLES = 1024;

// The tags a video site or an editor reads for colour: BT.709 in TV range.
const std::vector<std::string> COLOUR_TAGS = {"-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc",
    "bt709", "-color_range", "tv"};

// Both streams start at 0 without edit lists (B-frames then need negative composition
// offsets), and the index goes to the front so a player starts before the download ends.
const std::vector<std::string> FILE_FLAGS = {"-use_editlist", "0", "-movflags", "+faststart+negative_cts_offsets"};

} // namespace

std::vector<std::string> videoCodecArguments(const CaptureOptions& options)
{
    const std::string group = std::to_string(videoGroupFrames(options.fps));
    std::vector<std::string> args = {"-vf", "vflip,scale=out_color_matrix=bt709:out_range=tv,format=yuv420p",
        "-c:v", "libx264", "-preset", options.preset, "-crf", std::to_string(options.crf), "-g", group,
        "-keyint_min", group, "-sc_threshold", "0", "-flags", "+cgop"};
    args.insert(args.end(), COLOUR_TAGS.begin(), COLOUR_TAGS.end());
    return args;
}

bool videoEncoderFound(std::string& why)
{
    if (programOnPath("ffmpeg"))
        return true;
    why = "--video needs ffmpeg, and there is none on PATH (Debian: apt install ffmpeg)";
    return false;
}

bool VideoPipe::open(const std::string& file, const CaptureOptions& options)
{
    const std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo",
        "-pixel_format", "rgb24", "-video_size", size, "-framerate", std::to_string(options.fps), "-i", "pipe:0"};
    const std::vector<std::string> codec = videoCodecArguments(options);
    args.insert(args.end(), codec.begin(), codec.end());
    args.insert(args.end(), FILE_FLAGS.begin(), FILE_FLAGS.end());
    args.insert(args.end(), {"-f", "mp4", "--", file});
    child = startChildReading(args, out);
    return child > 0 && out != nullptr;
}

bool VideoPipe::write(const std::vector<unsigned char>& rgb)
{
    return std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
}

bool VideoPipe::close()
{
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
    std::snprintf(suffix, sizeof suffix, ".part%03d.mp4", index);
    return file + suffix;
}

bool joinVideoSegments(const std::string& file, int count, const CaptureOptions& options)
{
    const std::string list = file + ".parts.txt";
    FILE* f = std::fopen(list.c_str(), "w");
    if (!f)
        return false;
    for (int i = 0; i < count; ++i)
        std::fprintf(f, "file '%s'\n", videoSegment(file, i).c_str());
    std::fclose(f);
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "concat", "-safe",
        "0", "-i", list};
    if (std::filesystem::exists("data/music.ogg")) {
        char from[32], trim[64];
        std::snprintf(from, sizeof from, "%.6f",
                      videoStartSeconds(options) + static_cast<double>(AAC_DELAY_SAMPLES) / AUDIO_RATE);
        // The music ends with the video's last frame: its samples, less the encoder's delay.
        const long long samples = videoFrameCount(options) * AUDIO_RATE / options.fps - AAC_DELAY_SAMPLES;
        std::snprintf(trim, sizeof trim, "aresample=%d,apad,atrim=end_sample=%lld", AUDIO_RATE,
                      samples > 0 ? samples : 0);
        args.insert(args.end(), {"-ss", from, "-i", "data/music.ogg", "-map", "0:v", "-map", "1:a", "-c:a", "aac",
            "-profile:a", "aac_low", "-b:a", "384k", "-ar", std::to_string(AUDIO_RATE), "-af", trim});
    }
    args.insert(args.end(), COLOUR_TAGS.begin(), COLOUR_TAGS.end());
    args.insert(args.end(), FILE_FLAGS.begin(), FILE_FLAGS.end());
    args.insert(args.end(), {"-c:v", "copy", "--", file});
    const bool ok = runChild(args);
    std::remove(list.c_str());
    for (int i = 0; i < count; ++i)
        std::remove(videoSegment(file, i).c_str());
    return ok;
}
