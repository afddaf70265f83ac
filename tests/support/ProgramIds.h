// The program's own numbers, for the tests that drive it from outside: resources and controls
// (res/resource.h), the main window's timers and messages (app/SomnavelIds.h), and the class
// library's help command (classlib/CommandIds.h).
#pragma once

#include "CommandIds.h"
#include "SomnavelIds.h"
#include "resource.h"
