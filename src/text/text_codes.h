// How the text functions read a text's bytes: the escape rule (with the font's escape option
// on) and the length that means "up to the terminating zero". Shared by the measuring and
// drawing code (text_layout.cpp) and the line splitter (text_lines.cpp), which must agree.
#pragma once

// A length no text reaches: read up to the terminating zero.
constexpr int NO_LIMIT = 2147483647;

// The code a backslash escape gives for the character after the backslash: n, r, t give LF,
// CR, tab; any other character stands for itself.
constexpr unsigned char escapedCode(unsigned char c)
{
    return c == 'n' ? 10 : c == 'r' ? 13 : c == 't' ? 9 : c;
}
