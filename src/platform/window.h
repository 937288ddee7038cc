// The demo's window, one interface with an X11 side (window_x11.cpp) and a Win32 side
// (window_win32.cpp). initDevice calls prepareWindow before it creates the device and
// adoptWindow after; the frame loop asks windowClosed; stopDemo calls releaseWindow last.
// Full screen never changes the monitor's mode: the window covers the screen at its own size.
#pragma once

#include <irrlicht.h>

// Fills the window part of the engine's parameters before the device is made. Full screen:
// the screen's own size (and, where the platform makes the window itself, WindowId). Also
// sets up what the platform needs before any window exists (an X error handler).
void prepareWindow(irr::SIrrlichtCreationParameters& params, bool fullScreen);

// Once the device has made (or taken) its window: names it, asks for full screen, makes a
// `w` window resizable where the engine does not, and starts watching for its end.
void adoptWindow(irr::IrrlichtDevice* device, bool fullScreen);

// Switches the device's window to full screen (a borderless window covering the monitor at its
// own size, the mode unchanged) or back to a window at the size and place it had before (a
// 1280x720 window when it started full screen). The engine follows the new size as after any
// resize. isFullScreen answers what was last asked, by prepareWindow or by this.
void setFullScreen(irr::IrrlichtDevice* device, bool fullScreen);
bool isFullScreen();

// The refresh rate, in Hz, of the display mode the device's window is shown in; 0 when the
// platform cannot tell (no RandR on X11, a "default" frequency on Windows).
double displayRefreshHz(irr::IrrlichtDevice* device);

// True once the window was closed or destroyed from outside (close button, Alt+F4, a window
// manager's kill): the engine alone would go on drawing. Never blocks.
bool windowClosed();

// Stops watching and frees what prepareWindow made. Call after the device is dropped.
void releaseWindow();
