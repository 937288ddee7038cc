// reportError: formats a report and hands it to the current sink (message box by default).
#include "core/report.h"

#include <cstdarg>
#include <cstdio>

#include "platform/message_box.h"

namespace {
// Null selects the warning box, so reportError works before a sink is installed.
ReportSink currentSink = nullptr;
// Separate from currentSink: swapping one leaves the other in place, and null here means standard
// error.
NoteSink currentNoteSink = nullptr;
}

void reportToStderr(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

ReportSink setReportSink(ReportSink sink)
{
    // The old sink, possibly null, goes back to the caller, who can pass it in again to undo a
    // temporary swap.
    ReportSink previous = currentSink;
    currentSink = sink;
    return previous;
}

void reportError(const char* caption, const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    // A 3000-character report keeps its first 2047 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (currentSink)
        currentSink(caption, text);
    else
        showWarningBox(caption, text);
}

NoteSink setNoteSink(NoteSink sink)
{
    NoteSink previous = currentNoteSink;
    currentNoteSink = sink;
    return previous;
}

void reportNote(const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (currentNoteSink) {
        currentNoteSink(text);
    } else {
        // The text goes through "%s", so a percent sign in it is printed as it stands.
        std::fprintf(stderr, "%s\n", text);
        std::fflush(stderr);
    }
}
