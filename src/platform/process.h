// What the programs ask of the operating system about their own process: environment
// defaults, the processor count, its own path, start-up time, peak memory, GL entry points,
// the console it was started from, whether a folder takes files, and the capture's child
// processes (its jobs, ffmpeg, the reference bench). One interface, with a POSIX side
// (process_posix.cpp) and a Win32 side (process_win32.cpp, where there are no children:
// starting one fails, as the capture's video and jobs are Linux-only).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Sets the environment variable `name` to `value` unless it is already set.
void setEnvironmentDefault(const char* name, const char* value);

// Makes standard output and error reach the console the program was started from, where they
// reach nothing else: a Windows GUI program (jubilee.exe) gets no console of its own, so its
// --help would be lost when typed in cmd.exe or PowerShell. Streams already redirected (a pipe,
// a file) are kept. Nothing where there is no such console, and nothing on POSIX systems.
void useStartingConsole();

// A write to a closed pipe fails with an error instead of ending the process.
void ignoreBrokenPipes();

// Whether standard error is a terminal (where a line can be rewritten in place).
bool errorsGoToTerminal();

// Processors online; at least 1.
int processorCount();

// This program's own file, symlinks resolved; empty when unknown.
std::string executablePath();

// Milliseconds since the operating system started this process; negative when unknown.
double msSinceProcessStart();

// The process's peak resident memory in MiB.
double peakResidentMiB();
// The process's resident memory now, in MiB; 0 when unknown.
double residentMiB();
// Hands memory the C library keeps after frees back to the system where it keeps much (glibc
// keeps small freed blocks at the top of its heaps); nothing elsewhere.
void returnFreedMemory();

// The address of the OpenGL function `name` in the current context's driver; null when absent.
void* glProcAddress(const char* name);

// True when files can be made in `folder` (an existing folder: write and, where folders have
// it, search permission); else false with the system's `reason`.
bool canWriteInFolder(const std::string& folder, std::string& reason);

// A child process; -1: none.
using ChildId = long;

// Starts `args` (args[0] is looked up on PATH when it holds no slash), sharing this process's
// standard streams, but for standard error when `errorsFile` is given: the file takes it
// ("/dev/null" drops it). The child's id, or -1 when it cannot start.
ChildId startChild(const std::vector<std::string>& args, const std::string& errorsFile = "");

// Starts `args` reading its standard input from a pipe whose writing end is `input` (close it
// with fclose before waiting). -1, with `input` null, when it cannot start.
ChildId startChildReading(const std::vector<std::string>& args, FILE*& input);

// Waits for `child` and returns its exit code (1 when it died by a signal or cannot be waited
// for). SIGINT or SIGTERM to this process meanwhile is passed on as SIGTERM, so the child
// closes its files as this process does.
int waitChild(ChildId child);

// Whether `child` has ended, without waiting; its exit code then goes to `exitCode` (as
// waitChild gives it). A request to quit meanwhile is passed on as waitChild does.
bool childEnded(ChildId child, int& exitCode);

// True when a program `name` can be run from a folder of PATH.
bool programOnPath(const std::string& name);

// Starts `args` and waits; true when it exited 0.
bool runChild(const std::vector<std::string>& args, const std::string& errorsFile = "");

// A file name in the temporary folder that is this process's own: "jubilee-capture-PID-`what`".
std::string scratchFile(const std::string& what);

// Sets `call` to the OpenGL function `name` (glProcAddress); true when the driver has it.
template <class F>
bool loadGlCall(F& call, const char* name)
{
    call = reinterpret_cast<F>(glProcAddress(name));
    return call != nullptr;
}
