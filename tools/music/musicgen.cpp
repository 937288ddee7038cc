// musicgen: renders the score (content/score/*.score) to Ogg Vorbis for the demo.
//   musicgen SCORE OUT.ogg
// Run by the build when the score or the tool changes. Stops with one line on any problem:
//   musicgen: [content/score/jubilee.score:12] unknown note 'h3'
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "render.h"
#include "score.h"
#include "vorbis_writer.h"

namespace {

constexpr float QUALITY = 0.4f;  // about 128 kbit/s: well under 5 MB for the whole track

int fail(const std::string& where, const std::string& what)
{
    std::fprintf(stderr, "musicgen: [%s] %s\n", where.c_str(), what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "musicgen: usage: musicgen SCORE OUT.ogg\n");
        return 2;
    }
    const std::string scorePath = argv[1], outPath = argv[2];
    std::ifstream file(scorePath, std::ios::binary);
    if (!file)
        return fail(scorePath, "cannot read the score");
    std::ostringstream text;
    text << file.rdbuf();
    music::Score score;
    std::string error;
    if (!music::parseScore(text.str(), score, error))
        return fail(scorePath + ":" + error.substr(0, error.find(':')), error.substr(error.find(':') + 2));
    music::StereoBuffer audio = music::renderScore(score);
    const music::MasterReport master = music::finishMaster(score, audio);
    if (!music::writeVorbis(audio, QUALITY, outPath, error))
        return fail(outPath, error);
    std::printf("musicgen: %s: %.1f s, %zu notes, %.1f LUFS, peak %.1f dBFS\n", outPath.c_str(),
                score.length, score.notes.size(), master.loudness, 20.0 * std::log10(master.peak + 1e-9));
    return 0;
}
