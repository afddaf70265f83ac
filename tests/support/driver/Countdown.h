// The countdown as the program shows it ("hh:mm:ss": alone in the rest page's box, in brackets
// at the end of the caption and the tooltip), and driving it with posted ticks. Caption-based,
// so that it drives any window whose caption ends in such a clock: Somnavel's main window and
// the bench's floor program alike.
#pragma once

#include <windows.h>

#include <string>

// The seconds of the last clock in a text: after its last '[' when it has one, else at its
// start. -1 when there is none.
int ClockSeconds(const std::wstring& strText);

// The seconds left that hMain's caption shows; -1 while it shows no clock.
int CaptionSeconds(HWND hMain);

// One input event, then nTicks (at most three: the credit one input grants) posted ticks, and
// waits until the caption shows as many seconds counted. A message sent afterwards would not
// do: a thread takes sent messages before posted ones, and the next input event's hook call
// would overtake ticks still queued. A window whose caption shows no clock gets a round trip
// instead. False when the caption did not follow within 5 s.
bool PostCountedTicks(HWND hMain, int nTicks, LONG nDx = 0);

// nTicks posted ticks, each counted: an input event before every third (moving the pointer by
// one pixel there and back, so that it stays where it was). False when a batch did not count.
bool PostTicksCounted(HWND hMain, int nTicks);

// Counts down to nTarget or fewer seconds left: above the program's final seconds in batches
// as above, within them (where every tick counts) with the ticks alone. A caption without a
// clock yet (no tick so far) gets one batch of one. Returns the ticks posted; -1 when a batch
// did not count.
int PostTicksDownTo(HWND hMain, int nTarget);
