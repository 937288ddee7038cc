// Whether the display's OpenGL draws in software, asked before the device is made, so the player
// can choose its multisampling: a software rasteriser shades every sample of a multisampled
// frame, which halves the frame rate of the whole show. X11 side: software_renderer_x11.cpp;
// Win32 side: software_renderer_win32.cpp.
#pragma once

// True when the window system names the renderer of the default screen as not accelerated
// (Mesa's llvmpipe or softpipe under X11, through GLX_MESA_query_renderer). False where it cannot
// tell (no display, no such query, Windows): the renderer is then taken for a hardware one.
bool rendererDrawsInSoftware();
