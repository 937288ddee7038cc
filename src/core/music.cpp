// Music playback over the platform's sound interface.
#include "core/music.h"

#include "core/report.h"
#include "platform/sound.h"

namespace {
sound::Stream* musicStream = nullptr;
constexpr int MIX_CHANNELS = 8;
const char* const MUSIC_FILE = "data/music.ogg";
}

bool initMusic()
{
    const bool output = sound::init(44100, MIX_CHANNELS);
    if (!output)
        reportError("Audio error", "Unable to initialize sound! (%d)", sound::lastError());
    musicStream = sound::openStream(MUSIC_FILE);
    // Without an output the stream cannot open even when the file is fine: the file alone decides.
    if (!musicStream && (output || !sound::canOpenStream(MUSIC_FILE)))
        reportError("Audio error", "Can't load music");
    return true;
}

void playMusic(double fromSeconds)
{
    if (musicStream)
        sound::play(musicStream, fromSeconds);
}

void pauseMusic(bool paused)
{
    if (musicStream)
        sound::pause(paused);
}

void seekMusic(double seconds)
{
    if (musicStream)
        sound::seek(musicStream, seconds);
}

void closeMusic()
{
    if (musicStream) {
        sound::stop(musicStream);
        sound::close(musicStream);
        musicStream = nullptr;
    }
    for (int c = 0; c < MIX_CHANNELS; ++c)
        sound::stopChannel(c);
    sound::shutdown();
}
