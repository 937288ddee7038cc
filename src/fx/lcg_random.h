// The puff cloud's random numbers: the classic linear congruential generator
// state = state * 214013 + 2531011 (mod 2^32), output (state >> 16) & 0x7FFF, from state 1.
// Written out here rather than taken from the C library, whose rand differs between platforms,
// so the cloud is the same everywhere.
#pragma once

#include <cstdint>

class LcgRandom {
public:
    static constexpr int MAX = 32767;
    // 0 .. 32767
    int next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }

private:
    uint32_t state = 1;
};
