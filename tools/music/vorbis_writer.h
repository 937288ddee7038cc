// Writes a stereo buffer as an Ogg Vorbis file with libvorbisenc (VBR at `quality`, -0.1..1).
// The stream serial number is fixed, so the same samples always give the same bytes.
#pragma once

#include <string>

#include "dsp.h"

namespace music {

// False, with `error` set, when the encoder refuses the settings or the file cannot be written.
bool writeVorbis(const StereoBuffer& audio, float quality, const std::string& path, std::string& error);

} // namespace music
