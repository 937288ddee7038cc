// The demo's X window: its name, and full screen without a video-mode change: the demo's window is made the size of the screen at
// (0, 0) and, where a window manager runs, asked into its full-screen state (EWMH). Nothing about
// the monitor changes, so nothing needs restoring however the program ends.
#pragma once

#include <vector>

// The size of the default X screen of $DISPLAY in pixels; false when no display opens.
bool screenSize(unsigned& width, unsigned& height);

// Names `window` for window managers and tools: WM_CLASS `name`, class `className`.
void nameWindow(void* display, unsigned long window, const char* name, const char* className);

// Sets the window's icon (_NET_WM_ICON): `cardinals` holds, for each size, its width, its
// height and its ARGB pixels row by row.
void setWindowIcon(void* display, unsigned long window, const std::vector<unsigned long>& cardinals);

// Takes a mapped `window` off the screen and out of the window manager's hands (ICCCM withdraw),
// waiting a little for the manager to let go, so what is set on it before the next map is read
// as a new window's.
void withdrawWindow(void* display, unsigned long window);

// Asks the window manager to show `window` of `display` (an Xlib Display*) full screen, or no
// longer: sets or clears _NET_WM_STATE_FULLSCREEN on it and sends the state message to the root
// window. Without a window manager nothing answers, and the window stays as it was.
void requestFullScreen(void* display, unsigned long window, bool fullScreen = true);

// Where `window` lies on the screen: its top-left corner in root coordinates and its size.
// False when the display or window is not there.
bool windowPlace(void* display, unsigned long window, int& x, int& y, unsigned& width, unsigned& height);
