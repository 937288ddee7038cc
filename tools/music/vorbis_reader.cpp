// Ogg Vorbis decoding through ov_read_float, page by page until the end of the stream.
#include "vorbis_reader.h"

#include <vorbis/vorbisfile.h>

namespace music {

// Decoded floats are appended to both sides until ov_read_float returns 0, and a negative result,
// even for a mere gap in the data, closes the file and fails the read.
bool readVorbis(const std::string& path, StereoBuffer& audio, std::string& error)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        error = "cannot decode " + path;
        return false;
    }
    const int channels = ov_info(&file, -1)->channels;
    audio = StereoBuffer();
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    // The total is negative when the length cannot be known, as in an unseekable stream; the
    // vectors then simply grow.
    if (total > 0) {
        audio.left.reserve(static_cast<size_t>(total));
        audio.right.reserve(static_cast<size_t>(total));
    }
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n == 0)
            break;
        if (n < 0) {
            ov_clear(&file);
            error = "cannot decode " + path;
            return false;
        }
        // The pcm arrays belong to the decoder, so their samples are copied out before the next
        // read.
        audio.left.insert(audio.left.end(), pcm[0], pcm[0] + n);
        audio.right.insert(audio.right.end(), pcm[channels > 1 ? 1 : 0], pcm[channels > 1 ? 1 : 0] + n);
    }
    ov_clear(&file);
    return true;
}

} // namespace music
