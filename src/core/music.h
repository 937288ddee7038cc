// The demo's one music track, data/music.ogg, streamed while it plays. Started right before
// the first frame, from the demo time the show starts at, and never read back: the demo clock
// runs on its own from that frame, and the player pauses and seeks both together.
// A failure of sound is reported (one box for the output, one for the file) and the demo runs silent.
#pragma once

// Opens the output (44100 Hz, 8 channels) and the stream. Always true. Reports "Unable to
// initialize sound! (N)" when the output does not open, and "Can't load music" when the file
// cannot be read as a stream (checked on its own where there is no output).
bool initMusic();
// Starts the stream `fromSeconds` into the track, once, when it was opened.
void playMusic(double fromSeconds = 0.0);
// Pauses the stream or resumes it where it stood.
void pauseMusic(bool paused);
// Silences the music or gives it back, while it plays on in step with the picture.
void muteMusic(bool muted);
// Moves the stream to `seconds` into the track (starting it again if it had ended), keeping
// it paused when it was.
void seekMusic(double seconds);
// Opens data/music.ogg again (the build rewrote it) and plays it from `seconds`, paused when
// `paused`, in place of the old stream. A track that does not open is reported, and the old
// stream, read into memory when it opened, plays on.
void reopenMusic(double seconds, bool paused);
// Called every frame with the picture's time, `seconds`. A stream that stopped before its end
// (libvorbisfile under SDL2_mixer gives up at a damaged page of the file) starts again there; one
// that stands more than 0.15 s ahead (a damaged stretch skipped, its time lost with it) waits
// silent until the picture reaches it, and one that far behind is moved to the picture's time.
// The music so goes on past damage in step with the picture, in every build.
void keepMusicGoing(double seconds);
// Stops and closes the stream, silences the channels and closes the output.
void closeMusic();
