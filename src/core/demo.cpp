// Start-up, frame loop and shut-down of the demo, in the orders the program relies on:
// device -> music -> text objects -> init pass -> music starts -> loop;
// then text objects -> release pass -> music -> device.
#include "core/demo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>

#include "core/data_watch.h"
#include "core/finish_pass.h"
#include "core/frame_times.h"
#include "core/fx.h"
#include "core/graphics_needs.h"
#include "core/music.h"
#include "core/player_view.h"
#include "core/picture_scale.h"
#include "core/report.h"
#include "core/text_objects.h"
#include "platform/quit_signals.h"
#include "platform/software_renderer.h"
#include "platform/window.h"
#include "text/layout_area.h"

using namespace irr;

IrrlichtDevice* device = nullptr;

namespace {
// The frame loop's state, with one owner: the schedule it runs over, the device's event
// receiver and what the player's keys and the mouse leave for the loop's next turn, the frames
// drawn, and the show's end, decided in goesOn alone. The receiver, loopGoesOn and drawFrame
// only tell it what happened.
class FrameLoop {
public:
    // A new show over `rows`: nothing pending, nothing drawn, not ended.
    void start(const Schedule& rows)
    {
        schedule = rows;
        streams = false;
        loadMs = 0;
        pendingCount = 0;
        altHeld = mouseMoved = quitAsked = ended = false;
        frameCount = lastFrameMs = 0;
    }

    // The one place the show ends: at once after a quit key, SIGINT or SIGTERM, or a closed or
    // destroyed window; one frame after the frame that reached the show's length. Once ended it
    // stays ended.
    bool goesOn()
    {
        if (quitAsked || quitSignalled() || windowClosed())
            ended = true;
        if (ended)
            return false;
        ended = lastFrameMs >= lengthMs(); // this frame is the last
        return true;
    }

    bool showEnded() const { return ended; }
    int lengthMs() const { return static_cast<int>(schedule.length * 1000); }

    // Counts the frame at `timeMs`; true for every 100th, whose frame rate goes to the caption.
    bool frameDrawn(int timeMs)
    {
        lastFrameMs = timeMs;
        return ++frameCount % 100 == 0;
    }

    // Notes what `event` asks of the loop; true when it was a player key.
    bool takeEvent(const SEvent& event)
    {
        trackAlt(event, altHeld);
        if (event.EventType == EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == EMIE_MOUSE_MOVED)
            mouseMoved = true;
        const PlayerCommand command = playerCommandFor(event, altHeld);
        if (command.kind == PlayerCommand::NONE)
            return false;
        if (command.kind == PlayerCommand::QUIT)
            quitAsked = true;
        else if (pendingCount < PENDING_CAPACITY)
            pendingCommands[pendingCount++] = command;
        return true;
    }

    PlayerCommand takeCommand()
    {
        if (pendingCount == 0)
            return {};
        const PlayerCommand command = pendingCommands[0];
        std::copy(pendingCommands + 1, pendingCommands + pendingCount, pendingCommands);
        --pendingCount;
        return command;
    }

    bool takeMouseMoved()
    {
        const bool moved = mouseMoved;
        mouseMoved = false;
        return moved;
    }

    EventReceiver eventReceiver; // the device's: it hands every event to takeEvent
    Schedule schedule = {nullptr, 0, nullptr, 0.0};
    // The player's choice (runDemo) for the device it starts: no multisampling in software.
    bool samplesForRenderer = false;
    // The player's data watch wants every row loaded in the init pass (runDemo's choice, until
    // stopDemo); else startDemo has the rows load as they come (prepareRows, loadNextRows). A
    // loop started without start-up draws the rows it was given as they are.
    bool loadsAllAtStart = false;
    bool streams = false;
    int loadMs = 0; // what the last frame spent loading rows

private:
    // Keys pressed and not yet carried out, oldest first: during the start-up several can come
    // before the loop's first turn. When full, later keys are dropped.
    static constexpr int PENDING_CAPACITY = 16;
    PlayerCommand pendingCommands[PENDING_CAPACITY];
    int pendingCount = 0;
    bool altHeld = false;
    bool mouseMoved = false;
    bool quitAsked = false; // a quitting key was pressed
    bool ended = false;
    int frameCount = 0;
    int lastFrameMs = 0; // the demo time of the last frame drawn
};

FrameLoop frameLoop;
} // namespace

double demoLength()
{
    return frameLoop.schedule.length;
}

void setSchedule(const Schedule& rows)
{
    frameLoop.start(rows);
}

int frameLoadMs()
{
    return frameLoop.loadMs;
}

bool showEnded()
{
    return frameLoop.showEnded();
}

EventReceiver::~EventReceiver() = default;

bool EventReceiver::OnEvent(const SEvent& event)
{
    return frameLoop.takeEvent(event);
}

bool takeMouseMoved()
{
    return frameLoop.takeMouseMoved();
}

PlayerCommand takePlayerCommand()
{
    return frameLoop.takeCommand();
}

int DemoClock::tick(u32 now)
{
    if (!started) {
        started = true;
        anchor = now;
    }
    if (isPaused)
        return anchorMs;
    if (now < anchor) {
        anchorMs = lastMs;
        anchor = now;
    }
    lastMs = anchorMs + static_cast<int>(now - anchor);
    return lastMs;
}

int restAfterTurnMs(int turnMs, bool paused)
{
    if (paused)
        return PAUSED_REST_MS;
    return turnMs < MIN_TURN_MS ? MIN_TURN_MS - std::max(turnMs, 0) : 0;
}

void DemoClock::togglePause(u32 now)
{
    const int ms = tick(now);
    isPaused = !isPaused;
    anchorMs = ms;
    anchor = now;
}

void DemoClock::seek(int toMs, u32 now)
{
    tick(now);
    anchorMs = toMs < 0 ? 0 : toMs;
    lastMs = anchorMs;
    anchor = now;
}

bool wantsWindow(const char* commandLine)
{
    return commandLine && commandLine[0] != '\0'
        && std::toupper(static_cast<unsigned char>(commandLine[0])) == 'W';
}

bool initDevice(const char* commandLine, core::dimension2du windowSize)
{
    const bool fullScreen = windowSize.Width == 0 && !wantsWindow(commandLine);
    if (windowSize.Width == 0 || windowSize.Height == 0)
        windowSize = core::dimension2du(LAYOUT_WIDTH, LAYOUT_HEIGHT);

    SIrrlichtCreationParameters params;
    params.DeviceType = EIDT_BEST;
    params.DriverType = video::EDT_OPENGL;
    params.WindowSize = windowSize;
    params.Bits = 32;
    params.ZBufferBits = 24;
    // The engine's own full screen switches the monitor's video mode; a window covering the
    // screen never does.
    params.Fullscreen = false;
    params.Stencilbuffer = true;
    params.Vsync = true;
    // A software rasteriser shades every sample: 4 samples halve the player's frame rate.
    params.AntiAlias = frameLoop.samplesForRenderer && rendererDrawsInSoftware() ? 0 : 16;
    params.HandleSRGB = false;
    params.WithAlphaChannel = false;
    params.Doublebuffer = true;
    params.IgnoreInput = false;
    params.Stereobuffer = false;
    params.HighPrecisionFPU = false;
    params.EventReceiver = &frameLoop.eventReceiver;
    params.WindowId = nullptr;
    params.LoggingLevel = ELL_INFORMATION;
    params.DisplayAdapter = 0;
    params.DriverMultithreaded = false;
    params.UsePerformanceTimer = false;
    // SDK_version_do_not_use is const in this engine version and keeps the engine's own value.

    prepareWindow(params, fullScreen);
    device = createDeviceEx(params);
    if (!device) {
        reportError("Error", "Error while initializing window");
        return false;
    }
    video::IVideoDriver* driver = device->getVideoDriver();
    const std::string missing = missingGraphicsFeatures(driver);
    if (!missing.empty()) {
        reportError("Error/OpenGL", "The graphics driver lacks what the demo needs:\n%s", missing.c_str());
        device->drop();
        device = nullptr;
        releaseWindow();
        return false;
    }
    device->setWindowCaption(L"Demo"); // until the frame rate is known
    adoptWindow(device, fullScreen);
    driver->beginScene(true, true, video::SColor(0xff223344));
    enterLayoutArea(driver);
    driver->endScene();
    device->getCursorControl()->setVisible(false);
    device->getFileSystem()->addFileArchive("data/oldies.zip", false, false, io::EFAT_ZIP, "", nullptr);
    return true;
}

bool startDemo(const Schedule& rows, const char* commandLine, core::dimension2du windowSize,
               const std::function<bool()>& afterDevice, double startTime)
{
    setSchedule(rows);
    frameLoop.streams = !frameLoop.loadsAllAtStart;
    if (!initDevice(commandLine, windowSize)) {
        return false;
    }
    if (afterDevice && !afterDevice())
        return false;
    FxProbe* const probe = fxProbe();
    if (probe)
        probe->stepDone("device");
    initMusic();
    if (probe)
        probe->stepDone("music");
    createTextObjects();
    if (probe)
        probe->stepDone("text objects");
    if (frameLoop.streams)
        initEffectsShownAt(frameLoop.schedule, startTime);
    else
        initEffects(frameLoop.schedule.rows, frameLoop.schedule.count);
    initFinishPass();
    if (probe)
        probe->stepDone("finishing pass");
    return true;
}

void stopDemo()
{
    deleteTextObjects();
    releaseEffects(frameLoop.schedule.rows, frameLoop.schedule.count);
    frameLoop.loadsAllAtStart = false;
    releaseFinishPass();
    closeMusic();
    if (device) {
        device->drop();
        device = nullptr;
    }
    releaseWindow();
}

bool loopGoesOn()
{
    return device && device->run() && frameLoop.goesOn();
}

void drawFrame(int timeMs, const std::function<void()>& beforePresent, float pictureScale)
{
    video::IVideoDriver* driver = device->getVideoDriver();
    const Schedule& schedule = frameLoop.schedule;
    ITimer* timer = device->getTimer();
    const u32 loadStart = timer->getRealTime();
    if (frameLoop.streams)
        prepareRows(schedule, timeMs / 1000.0);
    const u32 loadEnd = timer->getRealTime();
    beginFinishedFrame();
    driver->beginScene(true, true, video::SColor(CLEAR_COLOUR));
    enterLayoutArea(driver); // every frame: the window may have been resized
    const core::recti area = driver->getViewPort();
    // Only the finishing pass scales a smaller picture up to the whole area.
    const float scale = pictureScale < 1.0f && finishPassLoaded() ? pictureScale : 1.0f;
    if (scale < 1.0f) {
        const s32 height = scaledSide(area.getHeight(), scale);
        driver->setViewPort(core::recti(area.UpperLeftCorner.X, area.LowerRightCorner.Y - height,
                                        area.UpperLeftCorner.X + scaledSide(area.getWidth(), scale),
                                        area.LowerRightCorner.Y));
    }
    updateEffects(schedule.rows, schedule.count, timeMs, schedule.transition);
    driver->setViewPort(area);
    drawFinishPass(scale);
    if (beforePresent)
        beforePresent();
    driver->endScene();
    // The next row loads once this frame is on screen: the cut it shows is on time.
    const u32 nextStart = timer->getRealTime();
    if (frameLoop.streams)
        loadNextRows(schedule, timeMs / 1000.0);
    frameLoop.loadMs = static_cast<int>(loadEnd - loadStart + timer->getRealTime() - nextStart);

    if (frameLoop.frameDrawn(timeMs)) {
        wchar_t caption[64];
        std::swprintf(caption, 64, L"Demo - fps: %d", driver->getFPS());
        device->setWindowCaption(caption);
    }
}

bool runDemo(const Schedule& rows, const char* commandLine, int fromMs, bool watch, FrameTimes* frameTimes,
             bool fullSize)
{
    installQuitSignals();
    frameLoop.samplesForRenderer = true;
    frameLoop.loadsAllAtStart = watch;
    if (watch)
        setReportSink(reportToStderr);
    std::unique_ptr<DataWatch> dataWatch(watch ? new DataWatch("data", rows) : nullptr);
    if (!startDemo(rows, commandLine, {}, {}, fromMs / 1000.0))
        return false;
    ITimer* timer = device->getTimer();
    DemoClock clock(fromMs);
    playMusic(fromMs / 1000.0);
    // The real time, read now: getTime() is the time of the last device->run(), which here was
    // before the init pass, and the picture would start that much ahead of the music.
    clock.tick(timer->getRealTime());

    PlayerView view(rows);
    int shownMs = -1;
    int idleTurns = 0;
    PictureGovernor governor(targetFrameMs(displayRefreshHz(device)), !fullSize);
    if (frameTimes)
        frameTimes->start();
    while (loopGoesOn()) {
        const u32 turnStart = timer->getRealTime();
        const u32 now = timer->getRealTime();
        bool keyed = false;
        for (PlayerCommand command; (command = takePlayerCommand()).kind != PlayerCommand::NONE; keyed = true)
            view.obey(command, clock, now);
        if (takeMouseMoved())
            view.mouseMoved(now);
        view.updateCursor(now);
        const int timeMs = clock.tick(timer->getRealTime());
        if (dataWatch)
            dataWatch->poll(timer->getRealTime(), timeMs, clock.paused());
        keepMusicGoing(timeMs / 1000.0);
        // Paused, the picture is the same: drawn again only now and then (the window may have
        // been resized or uncovered), and the machine is left alone in between.
        const bool same = clock.paused() && timeMs == shownMs && !keyed;
        idleTurns = same ? idleTurns + 1 : 0;
        const bool draws = !same || idleTurns % 8 == 0;
        if (draws) {
            drawFrame(timeMs, [&] { view.drawReadout(timeMs, clock.paused(), governor.scale(), timer->getRealTime()); },
                      governor.scale());
            if (frameTimes)
                frameTimes->frameShown(timeMs, governor.scale());
        }
        shownMs = timeMs;
        const int turnMs = static_cast<int>(timer->getRealTime() - turnStart);
        if (draws && !clock.paused())
            governor.frameShown(turnMs - frameLoadMs());
        if (const int rest = restAfterTurnMs(turnMs, clock.paused()))
            device->sleep(rest, false);
    }

    stopDemo();
    return true;
}
