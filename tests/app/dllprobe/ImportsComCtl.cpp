// Imports the common controls at load time and does nothing else: started beside a planted
// comctl32.dll, with Wine told to prefer it, it shows whether the plant reaches the imports that
// are resolved before a program's first statement. The exit code is 0 if the call succeeded.
#include <windows.h>

#include <commctrl.h>

int main() {
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_STANDARD_CLASSES};
    return ::InitCommonControlsEx(&icc) ? 0 : 1;
}
