// Loads a DLL by its bare name, as the system's own libraries load some:
//   load_by_name NAME          searches as every program does unless told otherwise
//   load_by_name NAME system   searches the system folder only, as Somnavel does
// The exit code is 0 if a module was loaded.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return 2;
    if (argc > 2 && std::wcscmp(argv[2], L"system") == 0)
        ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return ::LoadLibraryW(argv[1]) ? 0 : 1;
}
