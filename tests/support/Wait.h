// Waiting in tests, with the choice made in the name: PumpUntil serves this thread's windows
// while it waits (a thread that owns windows must), PollUntil only looks (a driver thread, or a
// thread whose windows another loop serves). Both count time with GetTickCount: a test may have
// replaced GetTickCount64 in this program's imports with a clock of its own.
#pragma once

#include <windows.h>

#include <functional>

const DWORD WAIT_DEFAULT_MS = 5000;

// Polls pred until it holds or nTimeoutMs have passed, dispatching nothing. Returns the last
// result of pred.
bool PollUntil(const std::function<bool()>& pred, DWORD nTimeoutMs = WAIT_DEFAULT_MS);

// The same, dispatching this thread's messages before each look and waking as soon as a new
// one comes (nTimeoutMs INFINITE: no limit).
bool PumpUntil(const std::function<bool()>& pred, DWORD nTimeoutMs = WAIT_DEFAULT_MS);

// Dispatches whatever this thread's queue holds now, sent and posted messages alike, and
// returns when it is empty.
void PumpPending();

// Waits for hObject while serving this thread's messages (all of them, or with nWake
// QS_SENDMESSAGE only the messages other threads send to it).
void PumpUntilSignaled(HANDLE hObject, DWORD nWake = QS_ALLINPUT);
