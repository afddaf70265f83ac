// The program's autostart entry: a value under the current user's Run key, which Task Manager's
// startup list can mark disabled. Says and sets whether Windows starts the program at logon.
#pragma once

// True if Windows will start the program at the next logon: the Run value holds an entry (any
// data but an empty text) that Task Manager's startup list has not disabled. Creates the Run key
// when it does not exist; false when it cannot be opened.
bool IsAutostartOn();

// Stores this program's command (on) or deletes the Run value (off); true when the registry now
// holds what was asked for: on means a Run value that Windows will start at the next logon.
// Turning on also takes Task Manager's mark away; turning off leaves the mark alone.
bool WriteAutostart(bool bOn);
