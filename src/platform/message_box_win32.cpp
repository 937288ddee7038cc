// Warning boxes through the Win32 MessageBox, text converted from UTF-8. The report also goes
// to standard error, which a program started from a console or under Wine still has.
#include "platform/message_box.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {
std::wstring wide(const char* text)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text, -1, &out[0], n);
    return out;
}
}

void showWarningBox(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    // Topmost, as the box may have no window of the program's own to sit on. Not task-modal:
    // that disables the demo's window, and under Wine it stayed deaf to keys after the box.
    MessageBoxW(nullptr, wide(text).c_str(), wide(caption).c_str(),
                MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
}
