// The program's icon as the package installs it (tools/icongen's PNG files), carried inside
// the program for the window system: on X11 the window's icon is set from these (the Win32
// program has it as a resource instead).
#pragma once

struct EmbeddedFile {
    const unsigned char* data;
    unsigned long size;
};

// The icon's PNG files, largest first.
extern const EmbeddedFile PROGRAM_ICONS[];
extern const int PROGRAM_ICONS_COUNT;
