// The UTF-8 and UTF-16 conversions of the Win32 side (see utf8_win32.h).
#include "platform/utf8_win32.h"

#include <windows.h>

// Both conversions call the system twice, first with no buffer to get the length, then to fill a
// string of that size; programPathOf builds on utf8Of.
std::wstring wideOf(const std::string& text)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

std::string utf8Of(const wchar_t* text, int length)
{
    // n counts bytes, not characters: the single UTF-16 unit of é gives 2.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], n, nullptr, nullptr);
    return out;
}

std::string programPathOf(const wchar_t* path, int length)
{
    std::string text = utf8Of(path, length);
    // Bytes of a multi-byte UTF-8 character are 0x80 or above, so none can match the backslash,
    // 0x5C.
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}
