// UTF-8 inside the program, UTF-16 at the Win32 calls: the conversions the Win32 side of the
// platform layer makes at every call that takes or gives text or a path, so that names outside
// the system's ANSI code page (a user folder such as C:\Users\Дмитрий) arrive whole.
#pragma once

#include <string>

// `text` (UTF-8) as UTF-16; an empty string for an empty or invalid text.
std::wstring wideOf(const std::string& text);

// `length` UTF-16 units of `text` as UTF-8.
std::string utf8Of(const wchar_t* text, int length);

// A Win32 path as the rest of the program writes paths: UTF-8, '/' between the parts (Windows
// takes both).
std::string programPathOf(const wchar_t* path, int length);
