// What the programs ask of the operating system about their own process: environment
// defaults, the processor count, its own path, start-up time, peak memory, GL entry points,
// the console it was started from.
// One interface, with a POSIX side (process_posix.cpp) and a Win32 side (process_win32.cpp).
#pragma once

#include <string>

// Sets the environment variable `name` to `value` unless it is already set.
void setEnvironmentDefault(const char* name, const char* value);

// Makes standard output and error reach the console the program was started from, where they
// reach nothing else: a Windows GUI program (jubilee.exe) gets no console of its own, so its
// --help would be lost when typed in cmd.exe or PowerShell. Streams already redirected (a pipe,
// a file) are kept. Nothing where there is no such console, and nothing on POSIX systems.
void useStartingConsole();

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
