// Warning boxes through the Win32 MessageBox, text converted from UTF-8. The report also goes
// to standard error, which a program started from a console or under Wine still has.
#include "platform/message_box.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/utf8_win32.h"

void showWarningBox(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    // Topmost, as the box may have no window of the program's own to sit on. Not task-modal:
    // that disables the demo's window, and under Wine it stayed deaf to keys after the box.
    MessageBoxW(nullptr, wideOf(text).c_str(), wideOf(caption).c_str(),
                MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
}
