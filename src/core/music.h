// The demo's one music track, data/music.ogg, streamed while it plays. Started right before
// the first frame and never read back: the demo clock runs on its own from that frame.
// A failure of sound is reported once and the demo runs silent.
#pragma once

// Opens the output (44100 Hz, 8 channels) and the stream. Always true.
bool initMusic();
// Starts the stream from its beginning, once, when it was opened.
void playMusic();
// Stops and closes the stream, silences the channels and closes the output.
void closeMusic();
