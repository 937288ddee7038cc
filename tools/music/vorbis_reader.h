// Reads an Ogg Vorbis file back into a stereo buffer with libvorbisfile, so musicgen can
// measure what it wrote (the encoder moves peaks). Mono files are read into both sides.
#pragma once

#include <string>

#include "dsp.h"

namespace music {

// False, with `error` set, when the file cannot be opened or decoded.
bool readVorbis(const std::string& path, StereoBuffer& audio, std::string& error);

} // namespace music
