// Records the frames the player shows and writes them as CSV after the show (see frame_times.h).
#include "core/frame_times.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t ROOM = 200 * 1000; // 1000 s at 200 frames a second, pauses and seeks included

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

FrameTimes::FrameTimes(const Schedule& schedule)
    : schedule(schedule)
{
}

void FrameTimes::start()
{
    shown.reserve(ROOM);
    lastMs = nowMs();
}

void FrameTimes::frameShown(int timeMs, float scale)
{
    const double now = nowMs();
    uint32_t rows = 0; // read now: a row's effect is gone once released
    for (int i = 0; i < schedule.count && i < 32; ++i)
        rows |= isShown(schedule.rows[i], timeMs / 1000.0) ? uint32_t(1) << i : 0;
    if (shown.size() < ROOM)
        shown.push_back({timeMs, now - lastMs, scale, rows});
    lastMs = now;
}

bool FrameTimes::write(const std::string& path, std::string& error) const
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fprintf(f, "time_s,frame_ms,scale,rows\n");
    for (const Shown& frame : shown) {
        std::fprintf(f, "%.3f,%.3f,%.2f,", frame.timeMs / 1000.0, frame.frameMs, frame.scale);
        const char* gap = "";
        for (int i = 0; i < schedule.count && i < 32; ++i) {
            if (frame.rows & uint32_t(1) << i) {
                std::fprintf(f, "%s%s", gap, schedule.rows[i].name);
                gap = " ";
            }
        }
        std::fprintf(f, "\n");
    }
    const bool ok = std::fclose(f) == 0;
    if (!ok)
        error = "cannot write " + path;
    return ok;
}
