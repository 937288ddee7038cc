// Notices when the program's X window is destroyed by someone else (a window manager's kill,
// `xdotool windowclose`): the engine ignores that and would go on drawing into nothing.
// Watches through an X connection of its own, so the engine's event loop is left alone.
#pragma once

// Starts watching the window `xWindow` (an X11 Window id); 0 stops watching.
void watchWindow(unsigned long xWindow);

// True once the watched window has been destroyed. Reads only events already sent: never blocks.
bool watchedWindowGone();
