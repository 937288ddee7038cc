// --help and --version of both programs, answered on standard output before anything else
// starts: no window, no data folder, no display needed. The version comes from the build
// (JUBILEE_VERSION, the project's version, defined for the two programs only).
#pragma once

#include <cstdio>
#include <cstring>

#ifndef JUBILEE_VERSION
#error "JUBILEE_VERSION is defined by the build for the two programs"
#endif

// True when an argument is --help or --version.
inline bool hasInfoOption(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "--version") == 0)
            return true;
    return false;
}

// True when an argument is --help or --version: the first of them has then been answered
// (`help` or "<program> <version>" on standard output) and the program should exit with 0.
inline bool answerInfoOption(int argc, char** argv, const char* program, const char* help)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(help, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", program, JUBILEE_VERSION);
            return true;
        }
    }
    return false;
}
