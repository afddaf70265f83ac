// Drives a running Somnavel.exe for the footprint measurement of scripts/bench, which reads the
// program's processor time and memory from outside:
//   footprint.exe input N [title]  N small mouse moves (each runs the program's low-level
//                                  mouse hook once), returning when the program whose window
//                                  title starts with title (default "Somnavel - ") has
//                                  handled them
//   footprint.exe hide             hides Somnavel's window through its OK button, as it is
//                                  most of the day
//   footprint.exe end              ends Somnavel through its exit button, waits for the end
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Search {
    const char* pszTitlePrefix;
    HWND hFound;
};

BOOL CALLBACK FindByTitle(HWND hWnd, LPARAM lParam) {
    Search& search = *reinterpret_cast<Search*>(lParam);
    char szTitle[64] = "";
    ::GetWindowTextA(hWnd, szTitle, sizeof szTitle);
    if (std::strncmp(szTitle, search.pszTitlePrefix, std::strlen(search.pszTitlePrefix)) != 0)
        return TRUE;
    search.hFound = hWnd;
    return FALSE;
}

HWND FindProgram(const char* pszTitlePrefix) {
    Search search{pszTitlePrefix, nullptr};
    for (int nTry = 0; nTry < 100 && !search.hFound; ++nTry) {
        ::EnumWindows(FindByTitle, reinterpret_cast<LPARAM>(&search));
        if (!search.hFound)
            ::Sleep(100);
    }
    return search.hFound;
}

// Moves there and back, so the pointer stays where it was. Low-level hooks are called through
// messages sent to the hooking thread, in order; a message sent after the input returns once
// the hooks have run for every event.
void SendMouseMoves(HWND hMain, int nEvents) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    for (int i = 0; i < nEvents; ++i) {
        input.mi.dx = (i % 2 == 0) ? 1 : -1;
        ::SendInput(1, &input, sizeof input);
    }
    DWORD_PTR nResult = 0;
    ::SendMessageTimeoutA(hMain, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &nResult);
}

bool EndProgram(HWND hMain) {
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hMain, &nProcessId);
    const HANDLE hProcess = ::OpenProcess(SYNCHRONIZE, FALSE, nProcessId);
    ::PostMessageA(::GetDlgItem(hMain, IDCANCEL), BM_CLICK, 0, 0);
    const bool bEnded = hProcess && ::WaitForSingleObject(hProcess, 10000) == WAIT_OBJECT_0;
    if (hProcess)
        ::CloseHandle(hProcess);
    return bEnded;
}

} // namespace

int main(int argc, char** argv) {
    const bool bInput = (argc == 3 || argc == 4) && std::strcmp(argv[1], "input") == 0;
    const HWND hMain = FindProgram(bInput && argc == 4 ? argv[3] : "Somnavel - ");
    if (!hMain) {
        std::fprintf(stderr, "footprint: the program's window was not found\n");
        return 1;
    }
    if (bInput) {
        SendMouseMoves(hMain, std::atoi(argv[2]));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "hide") == 0) {
        DWORD_PTR nResult = 0;
        ::SendMessageTimeoutA(::GetDlgItem(hMain, IDOK), BM_CLICK, 0, 0, SMTO_NORMAL, 10000,
                              &nResult);
        return ::IsWindowVisible(hMain) ? 1 : 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "end") == 0) {
        if (EndProgram(hMain))
            return 0;
        std::fprintf(stderr, "footprint: the program did not end through its exit button\n");
        return 1;
    }
    std::fprintf(stderr, "usage: footprint.exe input N [title] | hide | end\n");
    return 2;
}
