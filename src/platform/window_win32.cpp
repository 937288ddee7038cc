// The Win32 side of platform/window.h. Full screen is a borderless WS_POPUP window of our own
// covering the monitor at its own resolution, handed to the engine as WindowId: the display
// mode never changes. The engine pumps the messages; those posted to the window (keys) go to
// its own handler, those sent to it (close, Alt+F4's close command, cursor shape) come here,
// so a close posts the program's own quit. A `w` window is the engine's own, made resizable.
#include "platform/window.h"

#include <windows.h>

namespace {
const wchar_t CLASS_NAME[] = L"Jubilee";
constexpr int ICON_ID = 1; // the icon's id in the program's resources (jubilee.rc)

HWND popup = nullptr;
bool closed = false;
bool fullScreenNow = false;
irr::IrrlichtDevice* owner = nullptr; // the device drawing into `popup`
RECT windowed{}; // the window's outer rectangle before full screen; empty: none yet

LRESULT CALLBACK popupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // The engine only ends on WM_QUIT from a window of its own: post it for ours.
        closed = true;
        PostQuitMessage(0);
        return 0;
    case WM_SETCURSOR:
        // The engine shows or hides the cursor in its own window procedure, which never sees
        // this one: follow what it was told.
        if (LOWORD(lParam) == HTCLIENT) {
            const bool shown = owner && owner->getCursorControl()->isVisible();
            SetCursor(shown ? LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)) : nullptr); // IDC_ARROW
            return TRUE;
        }
        break;
    case WM_SIZE:
        // The engine hears of its own window's new size, never of ours: tell its driver.
        if (owner && LOWORD(lParam) > 0 && HIWORD(lParam) > 0)
            owner->getVideoDriver()->OnResize(irr::core::dimension2du(LOWORD(lParam), HIWORD(lParam)));
        return 0;
    case WM_ERASEBKGND:
        return 1; // GL paints every pixel; a GDI erase would only flash
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HICON programIcon(int size)
{
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ICON_ID), IMAGE_ICON,
                                         size, size, LR_DEFAULTCOLOR));
}

HWND makePopup(const RECT& area)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW; // GL keeps one device context
    windowClass.lpfnWndProc = popupProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = programIcon(GetSystemMetrics(SM_CXICON));
    windowClass.hIconSm = programIcon(GetSystemMetrics(SM_CXSMICON));
    windowClass.lpszClassName = CLASS_NAME;
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, CLASS_NAME, L"jubilee", WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                  area.left, area.top, area.right - area.left, area.bottom - area.top,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window)
        return nullptr;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    return window;
}
}

void prepareWindow(irr::SIrrlichtCreationParameters& params, bool fullScreen)
{
    closed = false;
    fullScreenNow = fullScreen;
    windowed = RECT{};
    if (!fullScreen)
        return;
    // The monitor the program starts on: the primary one, where a new window appears.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return;
    popup = makePopup(monitor.rcMonitor);
    if (!popup)
        return; // the engine's own window at the size asked instead
    params.WindowId = popup;
    params.WindowSize.Width = static_cast<irr::u32>(monitor.rcMonitor.right - monitor.rcMonitor.left);
    params.WindowSize.Height = static_cast<irr::u32>(monitor.rcMonitor.bottom - monitor.rcMonitor.top);
}

void adoptWindow(irr::IrrlichtDevice* device, bool)
{
    HWND window = static_cast<HWND>(device->getVideoDriver()->getExposedVideoData().OpenGLWin32.HWnd);
    if (!popup)
        device->setResizable(true); // the engine makes its windows fixed-size
    else
        owner = device;
    if (!window)
        return;
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(programIcon(GetSystemMetrics(SM_CXICON))));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(programIcon(GetSystemMetrics(SM_CXSMICON))));
}

namespace {

constexpr LONG_PTR WINDOWED_STYLE = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
constexpr LONG_PTR FULL_SCREEN_STYLE = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;

// A 1280x720 client area in the middle of `monitor`, as an outer rectangle.
RECT centredWindow(const RECT& monitor)
{
    RECT area{0, 0, 1280, 720};
    AdjustWindowRect(&area, static_cast<DWORD>(WINDOWED_STYLE), FALSE);
    const LONG width = area.right - area.left, height = area.bottom - area.top;
    const LONG x = monitor.left + (monitor.right - monitor.left - width) / 2;
    const LONG y = monitor.top + (monitor.bottom - monitor.top - height) / 2;
    return RECT{x, y, x + width, y + height};
}

} // namespace

void setFullScreen(irr::IrrlichtDevice* device, bool fullScreen)
{
    HWND window = static_cast<HWND>(device->getVideoDriver()->getExposedVideoData().OpenGLWin32.HWnd);
    if (!window || fullScreen == fullScreenNow)
        return;
    fullScreenNow = fullScreen;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return;
    RECT to = monitor.rcMonitor;
    if (fullScreen) {
        GetWindowRect(window, &windowed);
    } else {
        to = windowed.right > windowed.left ? windowed : centredWindow(monitor.rcWork);
    }
    SetWindowLongPtrW(window, GWL_STYLE, fullScreen ? FULL_SCREEN_STYLE : WINDOWED_STYLE);
    SetWindowPos(window, fullScreen ? HWND_TOP : HWND_NOTOPMOST, to.left, to.top, to.right - to.left,
                 to.bottom - to.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

bool isFullScreen()
{
    return fullScreenNow;
}

double displayRefreshHz(irr::IrrlichtDevice* device)
{
    HWND window = static_cast<HWND>(device->getVideoDriver()->getExposedVideoData().OpenGLWin32.HWnd);
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof monitor;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor) ||
        !EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode))
        return 0;
    // 0 and 1 stand for the hardware's default rate, which the call does not say.
    return mode.dmDisplayFrequency > 1 ? mode.dmDisplayFrequency : 0;
}

bool windowClosed()
{
    return closed;
}

void releaseWindow()
{
    owner = nullptr;
    if (!popup)
        return;
    DestroyWindow(popup);
    popup = nullptr;
    UnregisterClassW(CLASS_NAME, GetModuleHandleW(nullptr));
}
