// Finds data/. When the working directory has no data/ folder but the executable's folder
// does, changes into the executable's folder (as when the demo is started from a file manager).
#pragma once

void enterDataFolder();
