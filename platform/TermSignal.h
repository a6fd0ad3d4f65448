#pragma once
// SIGTERM stands for the window message that ends the program at once: the signal is caught
// through a self-pipe and handed to the event loop, where OnTerm runs.

#include <functional>

void InstallTermHandler(std::function<void()> OnTerm);

// True once SIGTERM has reached the event loop: every wait that spins the loop ends at once,
// since the loop it would wait in is ending.
bool TermRequested();
