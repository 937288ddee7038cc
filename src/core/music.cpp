// Music playback over the platform's sound interface, kept in step with the picture: a stream
// a decoder stopped early starts again at the picture's time, and one that ran ahead (a stretch
// of the file lost, and its time with it) waits until the picture catches up.
#include "core/music.h"

#include "core/report.h"
#include "platform/sound.h"

namespace {
sound::Stream* musicStream = nullptr;
constexpr int MIX_CHANNELS = 8;
const char* const MUSIC_FILE = "data/music.ogg";
// How far the stream may stand from the picture: its position moves in decoded blocks, tens of
// milliseconds ahead of what is heard; a lost page of the file is about a quarter second.
constexpr double MAX_DRIFT = 0.15;
// The longest wait for the picture: a position further ahead than this is not believed, and the
// stream is moved to the picture's time instead.
constexpr double MAX_HOLD = 3.0;

double musicLength = -1.0; // seconds; negative when the decoder cannot tell
bool playerPaused = false;
double heldUntil = -1.0;   // the picture time the stream waits for; negative when it is not held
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
    musicLength = sound::length(musicStream);
    playerPaused = false;
    heldUntil = -1.0;
    return true;
}

void playMusic(double fromSeconds)
{
    if (musicStream)
        sound::play(musicStream, fromSeconds);
}

void pauseMusic(bool paused)
{
    playerPaused = paused;
    heldUntil = -1.0;
    if (musicStream)
        sound::pause(paused);
}

void muteMusic(bool muted)
{
    sound::mute(muted);
}

void seekMusic(double seconds)
{
    heldUntil = -1.0;
    if (musicStream)
        sound::seek(musicStream, seconds);
}

void reopenMusic(double seconds, bool paused)
{
    sound::Stream* const track = sound::openStream(MUSIC_FILE);
    if (!track) {
        reportError("Audio error", musicStream ? "Can't load music: the last good track plays on" : "Can't load music");
        return;
    }
    if (musicStream) {
        sound::stop(musicStream);
        sound::close(musicStream);
    }
    musicStream = track;
    musicLength = sound::length(musicStream);
    playerPaused = paused;
    heldUntil = -1.0;
    sound::play(musicStream, seconds);
    if (paused)
        sound::pause(true);
}

void keepMusicGoing(double seconds)
{
    // Within its last half second the track may simply have ended before the picture.
    if (!musicStream || playerPaused || musicLength < 0 || seconds >= musicLength - 0.5)
        return;
    if (heldUntil >= 0) {
        if (seconds >= heldUntil) {
            heldUntil = -1.0;
            sound::pause(false);
        }
        return;
    }
    if (!sound::playing(musicStream)) {
        sound::seek(musicStream, seconds);
        return;
    }
    const double at = sound::position(musicStream);
    if (at < 0)
        return;
    if (at > seconds + MAX_DRIFT && at <= seconds + MAX_HOLD) {
        heldUntil = at;
        sound::pause(true);
    } else if (at > seconds + MAX_HOLD || at < seconds - MAX_DRIFT) {
        sound::seek(musicStream, seconds);
    }
}

void closeMusic()
{
    if (musicStream) {
        sound::stop(musicStream);
        sound::close(musicStream);
        musicStream = nullptr;
    }
    // Outside the stream check, so channels are stopped even when no track was opened, and before
    // the output shuts down.
    for (int c = 0; c < MIX_CHANNELS; ++c)
        sound::stopChannel(c);
    sound::shutdown();
}
