#pragma once
// SIGTERM stands for the window message that ends the program at once: the signal is caught
// through a self-pipe and handed to the event loop, where OnTerm runs.

#include <functional>

class QObject;

void InstallTermHandler(std::function<void()> OnTerm);

// Runs Handler when SIGTERM reaches the event loop, before OnTerm, for as long as Context
// lives: work that would otherwise go on while the program ends (an upload) stops there.
void OnTermRequested(QObject *Context, std::function<void()> Handler);

// True once SIGTERM has reached the event loop: every wait that spins the loop ends at once,
// since the loop it would wait in is ending.
bool TermRequested();
