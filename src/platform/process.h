// What the capture tool asks of the operating system about its own process: environment
// defaults, the processor count, its own path, start-up time, peak memory, GL entry points.
// One interface, with a POSIX side (process_posix.cpp) and a Win32 side (process_win32.cpp).
#pragma once

#include <string>

// Sets the environment variable `name` to `value` unless it is already set.
void setEnvironmentDefault(const char* name, const char* value);

// A write to a closed pipe fails with an error instead of ending the process.
void ignoreBrokenPipes();

// Processors online; at least 1.
int processorCount();

// This program's own file, symlinks resolved; empty when unknown.
std::string executablePath();

// Milliseconds since the operating system started this process; negative when unknown.
double msSinceProcessStart();

// The process's peak resident memory in MiB.
double peakResidentMiB();

// The address of the OpenGL function `name` in the current context's driver; null when absent.
void* glProcAddress(const char* name);

// Sets `call` to the OpenGL function `name` (glProcAddress); true when the driver has it.
template <class F>
bool loadGlCall(F& call, const char* name)
{
    call = reinterpret_cast<F>(glProcAddress(name));
    return call != nullptr;
}
