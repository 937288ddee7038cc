// Error reports: the only error output of the demo. Every subsystem calls reportError where a
// failure happens and goes on. The report goes to a sink: by default a modal warning box
// (which also writes "caption: text" to standard error); tests and the capture tool swap it.
#pragma once

// Formats into a 2048-character buffer (the text is cut off, always terminated) and reports it.
void reportError(const char* caption, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

using ReportSink = void (*)(const char* caption, const char* text);
// Installs a sink and returns the one it replaces; null restores the message box.
ReportSink setReportSink(ReportSink sink);
// A sink that writes "caption: text" to standard error and never blocks.
void reportToStderr(const char* caption, const char* text);

// One line of detail beside a report (which file failed, what the engine said): written to
// standard error, or to the note sink where one is set; never a box of its own.
void reportNote(const char* format, ...) __attribute__((format(printf, 1, 2)));

using NoteSink = void (*)(const char* text);
// Installs a note sink and returns the one it replaces; null restores standard error.
NoteSink setNoteSink(NoteSink sink);
