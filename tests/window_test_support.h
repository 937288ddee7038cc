// Running the real programs in a test: a demo folder beside a copy-free data/ (symlinks to the
// build's data), a child process with its own environment, X windows found and keyed with xdotool.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <irrlicht.h>

// A temporary folder whose data/ links every generated file; with `withMusic`, a short
// generated tone stands in as data/music.ogg, otherwise there is none.
std::string makeDemoFolder(bool withMusic);

// One pixel of a screenshot of the whole X screen, saved to `png` first.
irr::video::SColor screenPixel(const std::string& png, int x, int y);

class DemoProcess {
public:
    // Starts build/jubilee in `folder`; `env` entries NAME=VALUE are set, NAME= unsets NAME.
    DemoProcess(const std::string& folder, const std::vector<std::string>& args,
                const std::vector<std::string>& env, const std::string& program = "jubilee");
    ~DemoProcess();

    bool waitForWindow(int timeoutMs = 20000);
    // Finds the message box by its caption, focuses it and presses Return.
    bool dismissBox(const std::string& caption, int timeoutMs = 20000);
    void pressKey(const char* key);
    bool isRunning();
    // The exit code, or -1 when it did not end in time (it is then killed).
    int waitForExit(int timeoutMs);
    std::string errors() const;

private:
    pid_t pid = -1;
    int exitCode = -2;
    std::string folder;
    std::string window;
};
