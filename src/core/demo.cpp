// Start-up, frame loop and shut-down of the demo, in the orders the program relies on (the PNG
// images are decoded on a thread of their own from the start: see image_prefetch.h):
// device -> music -> text objects -> init pass -> music starts -> loop;
// then text objects -> release pass -> music -> device.
#include "core/demo.h"

#include <cctype>
#include <cstdio>
#include <cwchar>
#include <string>

#include "core/fx.h"
#include "core/graphics_needs.h"
#include "core/image_prefetch.h"
#include "core/music.h"
#include "core/report.h"
#include "core/text_objects.h"
#include "platform/quit_signals.h"
#include "platform/window.h"
#include "text/layout_area.h"

using namespace irr;

IrrlichtDevice* device = nullptr;
bool running = true;

namespace {
EventReceiver eventReceiver;
int frameCount = 0;
Schedule schedule = {nullptr, 0, nullptr};
}

void setSchedule(const Schedule& rows)
{
    schedule = rows;
}

EventReceiver::~EventReceiver() = default;

bool EventReceiver::OnEvent(const SEvent& event)
{
    if (event.EventType == EET_KEY_INPUT_EVENT && event.KeyInput.PressedDown
        && event.KeyInput.Key == KEY_ESCAPE) {
        running = false;
        return true;
    }
    return false;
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
    params.AntiAlias = 16;
    params.HandleSRGB = false;
    params.WithAlphaChannel = false;
    params.Doublebuffer = true;
    params.IgnoreInput = false;
    params.Stereobuffer = false;
    params.HighPrecisionFPU = false;
    params.EventReceiver = &eventReceiver;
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
    adoptWindow(device, fullScreen);
    driver->beginScene(true, true, video::SColor(0xff223344));
    enterLayoutArea(driver);
    driver->endScene();
    device->getCursorControl()->setVisible(false);
    device->getFileSystem()->addFileArchive("data/oldies.zip", false, false, io::EFAT_ZIP, "", nullptr);
    return true;
}

bool startDemo(const Schedule& rows, const char* commandLine, core::dimension2du windowSize)
{
    setSchedule(rows);
    startImagePrefetch("data", "data/oldies.zip");
    if (!initDevice(commandLine, windowSize)) {
        stopImagePrefetch();
        return false;
    }
    addPrefetchedImageLoader(device->getVideoDriver());
    FxProbe* const probe = fxProbe();
    if (probe)
        probe->stepDone("device");
    initMusic();
    if (probe)
        probe->stepDone("music");
    createTextObjects();
    if (probe)
        probe->stepDone("text objects");
    initEffects(schedule.rows, schedule.count);
    return true;
}

void stopDemo()
{
    stopImagePrefetch();
    deleteTextObjects();
    releaseEffects(schedule.rows, schedule.count);
    closeMusic();
    if (device) {
        device->drop();
        device = nullptr;
    }
    releaseWindow();
}

bool loopGoesOn()
{
    if (!device || !device->run())
        return false;
    // SIGINT, SIGTERM or a destroyed window end the demo as Escape does.
    if (quitSignalled() || windowClosed())
        running = false;
    if (!running)
        return false;
    if (demoTime >= DEMO_LENGTH)
        running = false;
    return true;
}

void renderFrameUnshown(int timeMs)
{
    demoTimeMs = timeMs;
    demoTime = timeMs / 1000.0;
    video::IVideoDriver* driver = device->getVideoDriver();
    driver->beginScene(true, true, video::SColor(CLEAR_COLOUR));
    enterLayoutArea(driver); // every frame: the window may have been resized
    updateEffects(schedule.rows, schedule.count, schedule.transition);
}

void drawFrame(int timeMs, const std::function<void()>& beforePresent)
{
    renderFrameUnshown(timeMs);
    video::IVideoDriver* driver = device->getVideoDriver();
    if (beforePresent)
        beforePresent();
    driver->endScene();

    ++frameCount;
    if (frameCount % 100 == 0) {
        wchar_t caption[64];
        std::swprintf(caption, 64, L"Demo - fps: %d", driver->getFPS());
        device->setWindowCaption(caption);
    }
}

bool runDemo(const Schedule& rows, const char* commandLine)
{
    installQuitSignals();
    if (!startDemo(rows, commandLine))
        return false;
    playMusic();

    ITimer* timer = device->getTimer();
    DemoClock clock;
    while (loopGoesOn()) {
        drawFrame(clock.tick([timer] { return timer->getTime(); }));
        device->sleep(10, false);
    }

    stopDemo();
    return true;
}
