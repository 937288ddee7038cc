// The capture's child processes (its jobs, ffmpeg, the 1280x720 reference bench): started with
// posix_spawn, and waited for while passing on a request to quit. All of them go through here.
// The program starts itself again by platform/process.h's executablePath. On Windows there
// are no children (linux_only_win32.cpp): runChild fails.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Where a child's standard streams go; by default it shares this process's.
struct ChildStreams {
    int input = -1;           // a descriptor that becomes the child's standard input
    int closeInChild = -1;    // a descriptor the child must not hold (the pipe's other end)
    std::string errorsFile;   // a file that takes the child's standard error ("/dev/null" to drop it)
};

// Starts `args` (args[0] is looked up on PATH when it holds no slash). The child's id, or -1
// when it cannot start.
pid_t startChild(const std::vector<std::string>& args, const ChildStreams& streams = {});

// Waits for `child` and returns its exit code (1 when it died by a signal or cannot be waited
// for). SIGINT or SIGTERM to this process meanwhile is passed on as SIGTERM, so the child
// closes its files as this process does.
int waitChild(pid_t child);

// Whether `child` has ended, without waiting; its exit code then goes to `exitCode` (as
// waitChild gives it). A request to quit meanwhile is passed on as waitChild does.
bool childEnded(pid_t child, int& exitCode);

// Starts `args` and waits; true when it exited 0.
bool runChild(const std::vector<std::string>& args, const ChildStreams& streams = {});

// A file name in the temporary folder that is this process's own: "jubilee-capture-PID-`what`".
std::string scratchFile(const std::string& what);
