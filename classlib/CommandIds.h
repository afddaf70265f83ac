// Commands of the class library's own: numeric #defines only, as the resource compiler reads them
// too.
#pragma once

// F1 on a top-level window, and the command that asks for help; the application takes it.
#ifndef ID_HELP
#define ID_HELP 0xE146
#endif
