// The ffmpeg child of a video capture, and the plain run-and-wait the slice joining uses.
#include "capture/video_pipe.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Every segment's settings, so segments join without re-encoding.
const std::vector<std::string> VIDEO_CODEC_ARGS = {"-vf", "vflip", "-c:v", "libx264", "-preset", "veryfast",
    "-crf", "18", "-pix_fmt", "yuv420p"};

pid_t spawn(const std::vector<std::string>& args, int stdinFd, int closeFd)
{
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    if (closeFd >= 0)
        posix_spawn_file_actions_addclose(&actions, closeFd);
    pid_t child = -1;
    const int rc = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? child : -1;
}

bool exitedCleanly(pid_t child)
{
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool VideoPipe::open(const std::string& file, int fps, int width, int height)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo",
        "-pixel_format", "rgb24", "-video_size", size, "-framerate", std::to_string(fps), "-i", "pipe:0"};
    args.insert(args.end(), VIDEO_CODEC_ARGS.begin(), VIDEO_CODEC_ARGS.end());
    args.insert(args.end(), {"--", file});
    child = spawn(args, fds[0], fds[1]);
    ::close(fds[0]);
    if (child <= 0) {
        ::close(fds[1]);
        return false;
    }
    out = fdopen(fds[1], "wb");
    return out != nullptr;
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
    return exitedCleanly(child);
}

bool runProgram(const std::vector<std::string>& args)
{
    return exitedCleanly(spawn(args, -1, -1));
}

std::string videoSegment(const std::string& file, int index)
{
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".part%03d.mp4", index);
    return file + suffix;
}

bool joinVideoSegments(const std::string& file, int count)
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
    struct stat st;
    if (stat("data/music.ogg", &st) == 0)
        args.insert(args.end(), {"-i", "data/music.ogg", "-map", "0:v", "-map", "1:a", "-c:a", "aac", "-b:a", "192k",
            "-af", "apad", "-shortest"});
    args.insert(args.end(), {"-c:v", "copy", "--", file});
    const bool ok = runProgram(args);
    std::remove(list.c_str());
    for (int i = 0; i < count; ++i)
        std::remove(videoSegment(file, i).c_str());
    return ok;
}
