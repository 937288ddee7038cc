// The demo's one music track, data/music.ogg, streamed while it plays. Started right before
// the first frame, from the demo time the show starts at, and never read back: the demo clock
// runs on its own from that frame, and the player pauses and seeks both together.
// A failure of sound is reported once and the demo runs silent.
#pragma once

// Opens the output (44100 Hz, 8 channels) and the stream. Always true.
bool initMusic();
// Starts the stream `fromSeconds` into the track, once, when it was opened.
void playMusic(double fromSeconds = 0.0);
// Pauses the stream or resumes it where it stood.
void pauseMusic(bool paused);
// Moves the stream to `seconds` into the track (starting it again if it had ended), keeping
// it paused when it was.
void seekMusic(double seconds);
// Opens data/music.ogg again (the build rewrote it) and plays it from `seconds`, paused when
// `paused`: the old stream is closed first. A track that does not open is reported; the demo
// goes on silent.
void reopenMusic(double seconds, bool paused);
// Stops and closes the stream, silences the channels and closes the output.
void closeMusic();
