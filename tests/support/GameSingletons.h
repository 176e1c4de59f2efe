// Drops the game singletons of the libraries a test program links, and the settings store,
// as a new start of the application. The fixtures here call it; each test program that uses
// them defines it for what it links.
#pragma once

void releaseGameSingletons();
