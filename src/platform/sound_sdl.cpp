// The sound interface on SDL2_mixer: Mix_Music decodes the file as it plays, from a copy of the
// file read whole when the stream opens, so that a file rewritten while it plays leaves the
// stream as it was.
#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace sound {

struct Stream {
    Mix_Music* music;
    void* bytes; // the file's contents the decoder reads, SDL_LoadFile's; freed after the music
};

namespace {
int errorCode = 0;
bool audioOpen = false;
}

bool init(int rate, int channels)
{
    errorCode = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        errorCode = 1;
        return false;
    }
    if (Mix_OpenAudio(rate, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        errorCode = 2;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audioOpen = true;
    if (Mix_AllocateChannels(channels) != channels) {
        errorCode = 3;
        return false;
    }
    return true;
}

int lastError()
{
    return errorCode;
}

Stream* openStream(const char* path)
{
    if (!audioOpen)
        return nullptr;
    size_t size = 0;
    void* bytes = SDL_LoadFile(path, &size);
    if (!bytes)
        return nullptr;
    Mix_Music* music = size > 0 ? Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1) : nullptr;
    if (!music) {
        SDL_free(bytes);
        return nullptr;
    }
    return new Stream{music, bytes};
}

bool canOpenStream(const char* path)
{
    if (audioOpen) {
        Stream* stream = openStream(path);
        close(stream);
        return stream != nullptr;
    }
    // The decoders only open a file once an output is open: open one that plays nowhere.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool opened = false, readable = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0) {
            opened = true;
            Mix_Music* music = Mix_LoadMUS(path);
            readable = music != nullptr;
            if (music)
                Mix_FreeMusic(music);
            Mix_CloseAudio();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (opened)
        return readable;
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file)
        SDL_RWclose(file);
    return file != nullptr;
}

void play(Stream* stream, double fromSeconds)
{
    // Moved before it starts: not one buffer of the track's beginning is heard first.
    if (stream)
        Mix_FadeInMusicPos(stream->music, 0, 0, fromSeconds);
}

void pause(bool paused)
{
    if (!audioOpen)
        return;
    if (paused)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
}

void mute(bool muted)
{
    if (audioOpen)
        Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
}

void seek(Stream* stream, double seconds)
{
    if (!stream || !audioOpen)
        return;
    const bool paused = Mix_PausedMusic() != 0;
    // A stream that played to its end no longer plays, and only a playing one can be moved.
    if (!Mix_PlayingMusic() && Mix_PlayMusic(stream->music, 0) != 0)
        return;
    Mix_SetMusicPosition(seconds);
    if (paused)
        Mix_PauseMusic();
}

bool playing(Stream* stream)
{
    return stream && audioOpen && Mix_PlayingMusic() != 0;
}

double position(Stream* stream)
{
    return stream ? Mix_GetMusicPosition(stream->music) : -1.0;
}

double length(Stream* stream)
{
    return stream ? Mix_MusicDuration(stream->music) : -1.0;
}

void stop(Stream* stream)
{
    if (stream && audioOpen)
        Mix_HaltMusic();
}

void close(Stream* stream)
{
    if (!stream)
        return;
    Mix_FreeMusic(stream->music);
    SDL_free(stream->bytes);
    delete stream;
}

void stopChannel(int channel)
{
    if (audioOpen && channel < Mix_AllocateChannels(-1))
        Mix_HaltChannel(channel);
}

void shutdown()
{
    if (audioOpen) {
        Mix_CloseAudio();
        audioOpen = false;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace sound
