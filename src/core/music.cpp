// Music playback over the platform's sound interface.
#include "core/music.h"

#include "core/report.h"
#include "platform/sound.h"

namespace {
sound::Stream* musicStream = nullptr;
constexpr int MIX_CHANNELS = 8;
}

bool initMusic()
{
    if (!sound::init(44100, MIX_CHANNELS))
        reportError("Audio error", "Unable to initialize sound! (%d)", sound::lastError());
    musicStream = sound::openStream("data/music.ogg");
    if (!musicStream)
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

void reopenMusic(double seconds, bool paused)
{
    if (musicStream) {
        sound::stop(musicStream);
        sound::close(musicStream);
    }
    musicStream = sound::openStream("data/music.ogg");
    if (!musicStream) {
        reportError("Audio error", "Can't load music");
        return;
    }
    sound::play(musicStream, seconds);
    if (paused)
        sound::pause(true);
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
