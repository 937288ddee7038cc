// SIGINT and SIGTERM as a request to end: the handler only sets a flag, which the frame loop
// reads, so the program shuts down in its own order (music closed, device dropped, exit 0).
// Install before SDL starts: SDL keeps a handler that is already there.
#pragma once

// Installs the handlers for SIGINT and SIGTERM and clears the request. Safe to call again.
void installQuitSignals();

// True once SIGINT or SIGTERM has arrived since installQuitSignals.
bool quitSignalled();
