// musicgen: renders the score (content/score/*.score) to Ogg Vorbis for the demo.
//   musicgen [--schedule FILE] SCORE OUT.ogg
//   musicgen [--schedule FILE] --measure SCORE TRACK.ogg   prints the report on a track already made
// With the schedule docgen writes, the score may give times as timeline rows' names
// ("mark 56 fx_ostrel") and the show's end ("length end-0.4"): the music follows the table.
// Run by the build when the score, the schedule or the tool changes. The written file is decoded and its
// true peak measured; over the score's limit the master is limited harder and encoded again,
// and a file that still goes over is not left behind. Stops with one line on any problem:
//   musicgen: [content/score/jubilee.score:12] unknown note 'h3'
// and otherwise prints its report (report.h).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "analysis.h"
#include "render.h"
#include "report.h"
#include "score.h"
#include "vorbis_reader.h"
#include "vorbis_writer.h"

namespace {

constexpr float QUALITY = 0.4f;  // about 128 kbit/s: well under 5 MB for the whole track
constexpr int ENCODINGS = 3;     // tries to bring the encoded true peak under the limit

int fail(const std::string& where, const std::string& what)
{
    std::fprintf(stderr, "musicgen: [%s] %s\n", where.c_str(), what.c_str());
    return 1;
}

struct Encoded {
    music::StereoBuffer decoded;  // the file as a player will hear it
    double truePeak = 0.0;        // dBTP
    float ceiling = 0.0f;         // dBFS the limiter held the master under
};

// Levels, limits and encodes the master to `path`, then decodes it and measures its true
// peak; over the score's limit, the limiter's ceiling goes down by the excess and it tries
// again. False, with `error` set, when it cannot write the file or cannot get under.
bool encodeUnderTruePeak(const music::Score& score, const music::StereoBuffer& audio, const std::string& path,
                         Encoded& out, std::string& error)
{
    out.ceiling = score.ceiling;
    for (int attempt = 0; attempt < ENCODINGS; ++attempt) {
        music::StereoBuffer master = audio;
        music::levelAndLimit(score, master, out.ceiling);
        if (!music::writeVorbis(master, QUALITY, path, error) || !music::readVorbis(path, out.decoded, error))
            return false;
        out.truePeak = music::truePeakDb(out.decoded);
        if (out.truePeak <= score.truePeak)
            return true;
        // The encoder's overshoot changes little with the level: lower the ceiling by it.
        out.ceiling -= static_cast<float>(out.truePeak - score.truePeak) + 0.1f;
    }
    char what[128];
    std::snprintf(what, sizeof what, "true peak %.2f dBTP after encoding, over the limit of %.2f dBTP",
                  out.truePeak, static_cast<double>(score.truePeak));
    error = what;
    return false;
}

// The named times of a schedule file ("length L", "row NAME SHOW_START ..."): each row's show
// start by its name, and "end". False when the file cannot be read or a line is broken.
bool readSchedule(const std::string& path, std::map<std::string, double>& times, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the schedule";
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        std::istringstream words(line);
        std::string key, name;
        double value = 0;
        if (!(words >> key) || key[0] == '#')
            continue;
        const bool ok = key == "length" ? static_cast<bool>(words >> value) && (name = "end", true)
                      : key == "row"    ? static_cast<bool>(words >> name >> value)
                                        : false;
        if (!ok) {
            error = "line " + std::to_string(number) + ": not \"length L\" nor \"row NAME START ...\"";
            return false;
        }
        times[name] = value;
    }
    return true;
}

} // namespace

// The report on a finished track, against the score's sections and marks.
int measure(const music::Score& score, const std::string& trackPath)
{
    music::StereoBuffer decoded;
    std::string error;
    if (!music::readVorbis(trackPath, decoded, error))
        return fail(trackPath, error);
    std::printf("musicgen: %s\n%s", trackPath.c_str(),
                music::trackReport(score, decoded, music::truePeakDb(decoded)).c_str());
    return 0;
}

int main(int argc, char** argv)
{
    music::Score score;
    std::string error;
    if (argc >= 5 && std::string(argv[1]) == "--schedule") {
        if (!readSchedule(argv[2], score.times, error))
            return fail(argv[2], error);
        argv += 2;
        argc -= 2;
    }
    const bool measuring = argc == 4 && std::string(argv[1]) == "--measure";
    if (argc != 3 && !measuring) {
        std::fprintf(stderr, "musicgen: usage: musicgen [--schedule FILE] SCORE OUT.ogg | "
                             "musicgen [--schedule FILE] --measure SCORE TRACK.ogg\n");
        return 2;
    }
    const std::string scorePath = argv[measuring ? 2 : 1], outPath = argv[measuring ? 3 : 2];
    std::ifstream file(scorePath, std::ios::binary);
    if (!file)
        return fail(scorePath, "cannot read the score");
    std::ostringstream text;
    text << file.rdbuf();
    music::ScoreError scoreError;
    if (!music::parseScore(text.str(), score, scoreError))
        return fail(scorePath + ":" + std::to_string(scoreError.line), scoreError.what);
    if (measuring)
        return measure(score, outPath);
    music::StereoBuffer audio = music::renderScore(score);
    music::prepareMaster(score, audio);
    const std::string partPath = outPath + ".part";
    Encoded encoded;
    if (!encodeUnderTruePeak(score, audio, partPath, encoded, error)) {
        std::remove(partPath.c_str());
        return fail(outPath, error);
    }
    if (std::rename(partPath.c_str(), outPath.c_str()) != 0)
        return fail(outPath, "cannot write the file");
    std::printf("musicgen: %s: %.1f s, %zu notes, limiter at %.1f dBFS\n%s", outPath.c_str(), score.length,
                score.notes.size(), encoded.ceiling,
                music::trackReport(score, encoded.decoded, encoded.truePeak).c_str());
    return 0;
}
