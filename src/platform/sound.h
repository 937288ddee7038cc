// The small sound interface the demo's music needs: one output, one stream decoded while it
// plays, a fixed number of mixing channels. Implemented on SDL2_mixer (sound_sdl.cpp).
// Every call is made from the main thread; playback runs on the library's own thread.
#pragma once

namespace sound {

struct Stream;

// Opens the output at `rate` Hz with `channels` mixing channels. False on failure; the
// reason is then lastError(): 1 no audio device, 2 output would not open, 3 channels refused.
bool init(int rate, int channels);
int lastError();

// Opens an Ogg Vorbis file as a stream, read whole into memory (the file may change after);
// null when it cannot be read or there is no output.
Stream* openStream(const char* path);
// Whether `path` opens as a stream, as openStream would open it with a working output. Where
// init failed, it is opened on a silent output of its own (SDL's dummy driver, closed again),
// so that a file that is fine is not blamed for a missing sound card; where even that output
// cannot open, whether the file can be opened for reading.
bool canOpenStream(const char* path);
// Plays the stream once, from `fromSeconds` into it, and returns at once.
void play(Stream* stream, double fromSeconds);
// Pauses the playing stream, or resumes it where it stood.
void pause(bool paused);
// Silences the music, or gives it back its full volume; it goes on playing either way.
void mute(bool muted);
// Moves the stream to `seconds` into it; one that had played to its end plays again from
// there, and one that was paused stays paused.
void seek(Stream* stream, double seconds);
// Whether the stream is playing (or paused): false once it has ended, played to its end or
// stopped by a decoder that gave up on a damaged stretch of the file.
bool playing(Stream* stream);
// Where the stream stands, in seconds from its start; negative when the decoder cannot tell.
double position(Stream* stream);
// The stream's length in seconds; negative when the decoder cannot tell.
double length(Stream* stream);
// Stop and close take effect before they return. close frees the stream.
void stop(Stream* stream);
void close(Stream* stream);
// Silences one mixing channel (0 .. channels - 1).
void stopChannel(int channel);
// Closes the output. Safe after a failed init.
void shutdown();

} // namespace sound
