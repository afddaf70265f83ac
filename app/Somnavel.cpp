// Placeholder entry until the application class lands: shows the main dialog template.
#include <windows.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    return static_cast<int>(DialogBoxParamA(hInstance, MAKEINTRESOURCEA(102), nullptr, nullptr, 0));
}
