// The program's own numbers, for the tests and the bench that drive it from outside: resources
// and controls (res/resource.h), the main window's timers and messages (app/SomnavelIds.h), the
// rest screen's timer (rest/MaskDlgIds.h), the class library's help command
// (classlib/CommandIds.h), and the counts of the core (a work period, the credit of one input,
// the final seconds, the minimum rest).
#pragma once

#include "CommandIds.h"
#include "MaskDlgIds.h"
#include "RestSession.h"
#include "SomnavelIds.h"
#include "WorkCountdown.h"
#include "resource.h"
