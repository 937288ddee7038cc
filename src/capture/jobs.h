// --jobs N: a capture shared among N jobs, each this program again with --slice K/N, drawing
// only its slice of the kept frames. Stills land in the same folder; each job encodes its
// whole video segments, which are joined without re-encoding and the music muxed in once, so the
// output is the same as one job's.
#pragma once

#include "capture/capture.h"

// Runs `jobs` slices at once, waits for them, joins a video; returns the exit code (the first
// failing job's, or 0). The jobs' reports are passed on only when they fail; the parent shows
// their progress together, and at the end the files written.
int runJobs(const CaptureOptions& options, int jobs);
