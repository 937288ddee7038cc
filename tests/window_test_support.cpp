// Child processes and X windows for the tests that run the real programs under xvfb-run.
#include "window_test_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <thread>

#include "core/demo.h"
#include "test_support.h"

#include <GL/gl.h>
#include <X11/Xlib.h>

void DemoWindowTest::SetUpTestSuite()
{
    ASSERT_TRUE(initDevice("w"));
}

void DemoWindowTest::TearDownTestSuite()
{
    // Teardown also runs after a failed set-up, when there may be no device to close.
    if (!device)
        return;
    // closeDevice only asks the device to quit. One more run lets it handle that request before
    // the last step gives up the reference.
    device->closeDevice();
    device->run();
    device->drop();
    // The pointer is global, so it is cleared to keep later code from using the dropped device.
    device = nullptr;
}

DemoWindowTest::Frame DemoWindowTest::readFrame()
{
    Frame rgb(W * H * 3);
    // Rows are packed without padding, which the W * H * 3 buffer relies on. At 1280 pixels a row
    // is 3840 bytes and would fit the default alignment of 4 too, but other widths might not.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

std::string shellOutput(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    // A pipe that can't be opened looks the same as a command that printed nothing, so polling
    // callers simply try again.
    if (!pipe)
        return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe))
        out += buf;
    pclose(pipe);
    // Window ids are pasted into further commands, so "4194305\n" has to come back as "4194305".
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

namespace {

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Polls `find` (a shell command printing a window id) until it prints one.
std::string waitForWindowId(const std::string& find, int timeoutMs)
{
    std::string id;
    // Each try overwrites id, so after a timeout it holds the last, empty answer, and callers test
    // for that.
    waitFor([&] { return !(id = shellOutput(find)).empty(); }, timeoutMs);
    return id;
}

} // namespace

bool waitFor(const std::function<bool()>& ready, int timeoutMs, int pollMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tried before the clock is read, so even a timeout of 0 gives it one chance.
    // A slow condition can overrun the deadline, since it is never interrupted.
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        sleepMs(pollMs);
    }
    return true;
}

std::string makeDemoFolder(bool withMusic)
{
    const std::string folder = makeTempFolder();
    const std::string data = folder + "/data";
    mkdir(data.c_str(), 0755);
    const std::string built = std::string(JUBILEE_BUILD_DIR) + "/data";
    if (DIR* dir = opendir(built.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // The build's music.ogg is never linked: without music the folder must lack it, and
            // with music ffmpeg -y would write through the link into the build's own data.
            if (name == "." || name == ".." || name == "music.ogg")
                continue;
            (void)!symlink((built + "/" + name).c_str(), (data + "/" + name).c_str());
        }
        closedir(dir);
    }
    if (withMusic) {
        const std::string command = "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=330:duration=3 "
                                    "-ac 2 -ar 44100 -c:a libvorbis " + data + "/music.ogg";
        // A failed ffmpeg marks the test as failed, but the folder is still returned.
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    return folder;
}

bool grabScreen(const std::string& png)
{
    const std::string grab = "ffmpeg -loglevel error -y -f x11grab -video_size 1280x720 -i \"$DISPLAY\" "
                             "-frames:v 1 " + png;
    return std::system(grab.c_str()) == 0;
}

bool waitForScreen(const std::string& png, const std::function<bool(const Frame&)>& holds, int timeoutMs)
{
    // A failed grab or an image that doesn't load counts as "not yet" and is tried again after 250
    // ms, so `holds` only sees loaded frames.
    return waitFor([&] {
        if (!grabScreen(png))
            return false;
        const Frame frame(png);
        return frame.loaded() && holds(frame);
    }, timeoutMs, 250);
}

DemoProcess::DemoProcess(const std::string& folder, const std::vector<std::string>& args,
                         const std::vector<std::string>& env, const std::string& program)
    : folder(folder)
{
    const std::string path = program[0] == '/' ? program : std::string(JUBILEE_BUILD_DIR) + "/" + program;
    pid = fork();
    // The parent leaves here with the child's pid. Everything below runs in the child, which
    // either becomes the program or ends in _exit.
    if (pid != 0)
        return;
    for (const std::string& e : env) {
        // Only the first '=' splits, so "A=b=c" sets A to "b=c", while "A=" has an empty value and
        // unsets A.
        const size_t eq = e.find('=');
        const std::string name = e.substr(0, eq), value = e.substr(eq + 1);
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    // _exit skips the exit handlers and the buffered output that the child inherited from the test
    // program. The parent sees 127 as the exit code, as a shell gives for a command it can't find.
    if (chdir(folder.c_str()) != 0)
        _exit(127);
    // The names are relative, so the files land in the demo folder only because chdir came first.
    // Truncating drops the output of an earlier run in the same folder.
    const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    dup2(out, 1);
    // The array points into path and args, which stay alive until execv replaces the process. By
    // convention the first entry is the program itself, and a null pointer ends the list.
    std::vector<char*> argv = {const_cast<char*>(path.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
}

DemoProcess::~DemoProcess()
{
    // isRunning also collects a child that has already ended, so either way no process or zombie
    // outlives the object.
    if (isRunning()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool DemoProcess::waitForWindow(int timeoutMs, const std::string& geometry)
{
    // The demo's window is the newest full-size one made by a client (client window ids start
    // at 0x200000; the server's own windows lie below).
    const std::string find = "for w in $(xdotool search --onlyvisible --class '' 2>/dev/null); do "
                             "xdotool getwindowgeometry $w | grep -q 'Geometry: " + geometry + "' && echo $w; "
                             "done | awk '$1 >= 2097152' | sort -n | tail -n 1";
    // The id is kept for the later calls on the window. If none was found it is empty, and those
    // calls then do nothing or return false.
    window = waitForWindowId(find, timeoutMs);
    return !window.empty();
}

bool DemoProcess::dismissBox(const std::string& caption, int timeoutMs)
{
    // The quotes on both sides are part of the search, so the whole caption must match: "Demo"
    // doesn't find a window titled "Demo - fps: 60".
    const std::string find = "for w in $(xdotool search --onlyvisible --class '' 2>/dev/null); do "
                             "xprop -id $w WM_NAME 2>/dev/null | grep -qF '\"" + caption + "\"' && echo $w; "
                             "done | head -n 1";
    const std::string box = waitForWindowId(find, timeoutMs);
    if (box.empty())
        return false;
    // With --sync the key is sent only once the box has the focus; otherwise Return could reach
    // another window.
    return std::system(("xdotool windowfocus --sync " + box + " key Return").c_str()) == 0;
}

bool DemoProcess::waitForCaption(const std::string& prefix, int timeoutMs)
{
    if (window.empty())
        return false;
    // Only the opening quote is matched, which makes this a prefix test. The id is echoed merely
    // to give a non-empty answer when grep succeeds.
    const std::string find = "xprop -id " + window + " WM_NAME 2>/dev/null | grep -qF '= \"" + prefix +
                             "' && echo " + window;
    return !waitForWindowId(find, timeoutMs).empty();
}

namespace {
// Runs `act` on the demo's window over a connection of the test's own.
bool onWindow(const std::string& window, const std::function<void(Display*, Window)>& act)
{
    if (window.empty())
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    act(display, static_cast<Window>(std::stoul(window)));
    // Waits until the server has handled the requests, so they have taken effect there before the
    // connection closes.
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
}

bool DemoProcess::requestClose()
{
    // True means the message was sent, not that the program has closed; waitForExit tells that.
    return onWindow(window, [](Display* display, Window w) {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers the event to the client that created the
        // window.
        XSendEvent(display, w, False, NoEventMask, &event);
    });
}

bool DemoProcess::destroyWindow()
{
    return onWindow(window, [](Display* display, Window w) { XDestroyWindow(display, w); });
}

void DemoProcess::signal(int number)
{
    // Once the child has been collected its pid may be given to another process, so a signal goes
    // out only while it runs.
    if (isRunning())
        kill(pid, number);
}

void DemoProcess::pressKey(const char* key)
{
    if (!window.empty())
        (void)!std::system(("xdotool windowfocus --sync " + window + " key " + key).c_str());
}

bool DemoProcess::isRunning()
{
    // -2 means the child hasn't been collected yet. It can be collected only once, so after that
    // the stored code answers.
    if (exitCode != -2)
        return false;
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == 0)
        return true;
    // A death by signal is reported as a shell does: SIGKILL, number 9, gives 137.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

int DemoProcess::waitForExit(int timeoutMs)
{
    if (waitFor([this] { return !isRunning(); }, timeoutMs, 50))
        return exitCode;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Any value but -2 stops isRunning, and with it the destructor, from touching the pid again.
    exitCode = -1;
    return -1;
}

std::string DemoProcess::errors() const
{
    return readFile(folder + "/stderr.txt");
}

bool captureStills(const std::string& folder, const std::string& times, const std::string& out,
                   std::string* errors, const std::vector<std::string>& more)
{
    std::vector<std::string> args = {"--frames", times, "--out", out, "--jobs", "1"};
    args.insert(args.end(), more.begin(), more.end());
    DemoProcess capture(folder, args, {}, "jubilee-capture");
    const int code = capture.waitForExit(1800000);
    // Read after the exit, so the file holds all that the program wrote.
    if (errors)
        *errors = capture.errors();
    return code == 0;
}

Frame::Frame(const std::string& png)
{
    null = irr::createDevice(irr::video::EDT_NULL);
    // The image is null when the file can't be loaded. Check loaded() first, as the size and pixel
    // methods use the image unchecked.
    image = null->getVideoDriver()->createImageFromFile(png.c_str());
}

Frame::~Frame()
{
    if (image)
        image->drop();
    null->drop();
}

int Frame::width() const
{
    return static_cast<int>(image->getDimension().Width);
}

int Frame::height() const
{
    return static_cast<int>(image->getDimension().Height);
}

double Frame::addedBrightness(irr::video::SColor background) const
{
    double sum = 0;
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            const irr::video::SColor p = pixel(x, y);
            // Darker channels count as 0 instead of cancelling brighter ones: (30, 5, 10) on a
            // background of (10, 10, 10) adds 20. The casts matter because the channels are
            // unsigned and a negative difference would wrap.
            sum += std::max(0, static_cast<int>(p.getRed()) - static_cast<int>(background.getRed()))
                + std::max(0, static_cast<int>(p.getGreen()) - static_cast<int>(background.getGreen()))
                + std::max(0, static_cast<int>(p.getBlue()) - static_cast<int>(background.getBlue()));
        }
    }
    return sum / (width() * height());
}

int Frame::pixelsDifferingFrom(irr::video::SColor colour, int tolerance) const
{
    int count = 0;
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            const irr::video::SColor p = pixel(x, y);
            // The three tests join into one 0 or 1, so a pixel counts once however many channels
            // differ. With a tolerance of 8 a difference of 8 still passes and 9 counts.
            count += std::abs(static_cast<int>(p.getRed()) - static_cast<int>(colour.getRed())) > tolerance
                || std::abs(static_cast<int>(p.getGreen()) - static_cast<int>(colour.getGreen())) > tolerance
                || std::abs(static_cast<int>(p.getBlue()) - static_cast<int>(colour.getBlue())) > tolerance;
        }
    }
    return count;
}

std::vector<float> monoOf(const std::string& pcm)
{
    // Four bytes make one stereo pair, and an incomplete pair at the end is dropped: 10 bytes give
    // 2 samples.
    std::vector<float> mono(pcm.size() / 4);
    for (size_t i = 0; i < mono.size(); ++i) {
        int16_t l, r;
        std::memcpy(&l, pcm.data() + 4 * i, 2);
        std::memcpy(&r, pcm.data() + 4 * i + 2, 2);
        mono[i] = static_cast<float>(l) + static_cast<float>(r);
    }
    return mono;
}

long firstSoundIn(const std::string& raw)
{
    const std::vector<float> played = monoOf(readFile(raw));
    for (size_t i = 0; i < played.size(); ++i)
        if (played[i] != 0)
            return static_cast<long>(i);
    return -1L;
}

std::vector<float> trackSlice(double fromSeconds, double seconds, const std::string& track)
{
    const std::string file = track.empty() ? std::string(JUBILEE_BUILD_DIR) + "/data/music.ogg" : track;
    char command[1024];
    std::snprintf(command, sizeof command, "ffmpeg -loglevel error -ss %.3f -t %.3f -i %s -f s16le -ac 2 -ar %d - 2>/dev/null",
                  fromSeconds, seconds, file.c_str(), SOUND_RATE);
    std::string pcm;
    if (FILE* pipe = popen(command, "r")) {
        char buffer[65536];
        size_t got;
        // Read by byte count, unlike shellOutput, because PCM data contains zero bytes and its
        // last bytes must not be trimmed.
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            pcm.append(buffer, got);
        pclose(pipe);
    }
    return monoOf(pcm);
}

long bestLag(const std::vector<float>& played, size_t at, size_t length, const std::vector<float>& track)
{
    long best = -1;
    // Scores lie between -1 and 1, so the first lag always replaces this start value. If the track
    // is shorter than `length` no lag is tried and -1 is returned.
    double bestScore = -2;
    for (size_t lag = 0; lag + length <= track.size(); ++lag) {
        double dot = 0, pp = 0, tt = 0;
        // Every second sample is enough for the score and halves the work, while the lags still
        // advance one sample at a time. The caller must make sure that at + length stays within
        // `played`.
        for (size_t i = 0; i < length; i += 2) {
            dot += double(played[at + i]) * track[lag + i];
            pp += double(played[at + i]) * played[at + i];
            tt += double(track[lag + i]) * track[lag + i];
        }
        // Dividing by both energies makes the score independent of volume. The small term avoids a
        // division by zero in silence, which then scores 0.
        const double score = dot / std::sqrt(pp * tt + 1e-9);
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<long>(lag);
        }
    }
    return best;
}
