#include "ProcessResources.h"

#include <winternl.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace {

// The system's list of every open handle (SystemHandleInformation), one entry per handle with
// its owner. (The process list's HandleCount would not do: Wine gives the size of the
// process's handle table there, which grows in steps and never shrinks.)
struct HandleEntry {
    ULONG nOwnerProcessId;
    BYTE nObjectType;
    BYTE nFlags;
    USHORT nHandle;
    PVOID pObject;
    ACCESS_MASK nAccess;
};
struct HandleList {
    ULONG nCount;
    HandleEntry entries[1];
};
constexpr SYSTEM_INFORMATION_CLASS SYSTEM_HANDLE_INFORMATION =
    static_cast<SYSTEM_INFORMATION_CLASS>(16);
constexpr NTSTATUS STATUS_INFO_LENGTH_MISMATCH = static_cast<NTSTATUS>(0xC0000004L);

long HandleCount(DWORD nProcessId) {
    std::vector<unsigned char> buffer(256 * 1024);
    for (;;) {
        ULONG nNeeded = 0;
        const NTSTATUS status = ::NtQuerySystemInformation(
            SYSTEM_HANDLE_INFORMATION, buffer.data(), static_cast<ULONG>(buffer.size()), &nNeeded);
        if (status == STATUS_INFO_LENGTH_MISMATCH) {
            buffer.resize(std::max<size_t>(buffer.size() * 2, nNeeded + 4096));
            continue;
        }
        if (status < 0)
            return -1;
        break;
    }
    const auto* pList = reinterpret_cast<const HandleList*>(buffer.data());
    long nHandles = 0;
    for (ULONG i = 0; i < pList->nCount; ++i)
        nHandles += pList->entries[i].nOwnerProcessId == nProcessId;
    return nHandles;
}

// Wine 8 keeps each process's GDI objects in a table of 65536 entries of 24 bytes, which the
// process's PEB names (GdiSharedHandleTable, at 0xF8 in a 64-bit PEB, where Windows has its
// own table). An entry is live while its type byte (at 14) is not 0; bit 7 of byte 12 marks a
// stock object, which every process has from the start.
constexpr size_t PEB_GDI_TABLE = 0xF8;
constexpr size_t GDI_ENTRIES = 0x10000;
constexpr size_t GDI_ENTRY_SIZE = 24;
constexpr size_t GDI_ENTRY_STOCK = 12;
constexpr size_t GDI_ENTRY_TYPE = 14;

// Type bytes of the entries, checked by CheckResourceCounts (but the surface's, which comes
// with each device context of a window: NTGDI_OBJ_SURF in Wine's ntgdi.h).
constexpr unsigned char GDI_TYPE_DC = 0x01;
constexpr unsigned char GDI_TYPE_REGION = 0x04;
constexpr unsigned char GDI_TYPE_SURFACE = 0x05;
constexpr unsigned char GDI_TYPE_BITMAP = 0x09;

bool CountGdiObjects(HANDLE hProcess, ProcessResources& resources) {
    PROCESS_BASIC_INFORMATION pbi{};
    if (::NtQueryInformationProcess(hProcess, ProcessBasicInformation, &pbi, sizeof pbi, nullptr) <
            0 ||
        !pbi.PebBaseAddress)
        return false;
    ULONG_PTR nTable = 0;
    if (!::ReadProcessMemory(hProcess,
                             reinterpret_cast<const char*>(pbi.PebBaseAddress) + PEB_GDI_TABLE,
                             &nTable, sizeof nTable, nullptr) ||
        nTable == 0)
        return false;
    std::vector<unsigned char> table(GDI_ENTRIES * GDI_ENTRY_SIZE);
    if (!::ReadProcessMemory(hProcess, reinterpret_cast<const void*>(nTable), table.data(),
                             table.size(), nullptr))
        return false;
    resources.nGdiObjects = resources.nGdiDcs = resources.nGdiRegions = resources.nGdiBitmaps =
        resources.nGdiSurfaces = 0;
    for (size_t i = 0; i < GDI_ENTRIES; ++i) {
        const unsigned char* pEntry = table.data() + i * GDI_ENTRY_SIZE;
        const unsigned char nType = pEntry[GDI_ENTRY_TYPE];
        if (nType == 0 || (pEntry[GDI_ENTRY_STOCK] & 0x80))
            continue;
        ++resources.nGdiObjects;
        resources.nGdiDcs += nType == GDI_TYPE_DC;
        resources.nGdiRegions += nType == GDI_TYPE_REGION;
        resources.nGdiBitmaps += nType == GDI_TYPE_BITMAP;
        resources.nGdiSurfaces += nType == GDI_TYPE_SURFACE;
    }
    return true;
}

struct WindowCount {
    DWORD nProcessId;
    long nWindows;
    long nMenus;
};

BOOL CALLBACK CountChild(HWND hWnd, LPARAM lParam) {
    auto& count = *reinterpret_cast<WindowCount*>(lParam);
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &nProcessId);
    if (nProcessId == count.nProcessId)
        ++count.nWindows;
    return TRUE;
}

// A top-level window and everything below it (EnumChildWindows goes down all levels).
void CountTree(HWND hWnd, WindowCount& count) {
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &nProcessId);
    if (nProcessId == count.nProcessId) {
        ++count.nWindows;
        if (!(::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) && ::GetMenu(hWnd))
            ++count.nMenus;
    }
    // Another process's top-level window may still have children of ours.
    ::EnumChildWindows(hWnd, CountChild, reinterpret_cast<LPARAM>(&count));
}

BOOL CALLBACK CountTopLevel(HWND hWnd, LPARAM lParam) {
    CountTree(hWnd, *reinterpret_cast<WindowCount*>(lParam));
    return TRUE;
}

WindowCount CountWindows(DWORD nProcessId) {
    WindowCount count{nProcessId, 0, 0};
    ::EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    // Message-only windows are children of HWND_MESSAGE, which EnumWindows does not visit.
    for (HWND hWnd = ::FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); hWnd;
         hWnd = ::FindWindowExA(HWND_MESSAGE, hWnd, nullptr, nullptr))
        CountTree(hWnd, count);
    return count;
}

} // namespace

ProcessResources ReadProcessResources(DWORD nProcessId) {
    ProcessResources resources;
    resources.nHandles = HandleCount(nProcessId);
    const HANDLE hProcess =
        ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, nProcessId);
    if (hProcess) {
        CountGdiObjects(hProcess, resources);
        ::CloseHandle(hProcess);
    }
    const WindowCount windows = CountWindows(nProcessId);
    resources.nWindows = windows.nWindows;
    resources.nMenus = windows.nMenus;
    return resources;
}

namespace {

struct Step {
    const char* pszWhat;
    long ProcessResources::*pCount;
    long nExpected;
};

bool Follows(const ProcessResources& before, const ProcessResources& after, const Step& step) {
    const long nMoved = after.*step.pCount - before.*step.pCount;
    std::printf("  %-44s %+ld (expected %+ld)\n", step.pszWhat, nMoved, step.nExpected);
    return before.*step.pCount >= 0 && nMoved == step.nExpected;
}

} // namespace

bool CheckResourceCounts() {
    const DWORD nSelf = ::GetCurrentProcessId();
    // The first reading loads what reading needs.
    ReadProcessResources(nSelf);
    bool bOk = true;
    auto check = [&](const Step& step, auto&& change) {
        const ProcessResources before = ReadProcessResources(nSelf);
        change();
        bOk = Follows(before, ReadProcessResources(nSelf), step) && bOk;
    };

    HANDLE hEvents[5] = {};
    check({"handles: 5 events made", &ProcessResources::nHandles, 5}, [&] {
        for (HANDLE& h : hEvents)
            h = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    });
    check({"handles: 5 events closed", &ProcessResources::nHandles, -5}, [&] {
        for (HANDLE h : hEvents)
            ::CloseHandle(h);
    });

    HGDIOBJ hObjects[7] = {};
    HDC hDc = nullptr;
    check({"GDI: 3 brushes, 2 pens, 1 font made", &ProcessResources::nGdiObjects, 6}, [&] {
        hObjects[0] = ::CreateSolidBrush(RGB(1, 2, 3));
        hObjects[1] = ::CreateSolidBrush(RGB(4, 5, 6));
        hObjects[2] = ::CreateHatchBrush(HS_CROSS, RGB(7, 8, 9));
        hObjects[3] = ::CreatePen(PS_SOLID, 1, RGB(1, 1, 1));
        hObjects[4] = ::CreatePen(PS_DASH, 1, RGB(2, 2, 2));
        hObjects[5] =
            ::CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    });
    check({"GDI bitmaps: 1 bitmap made", &ProcessResources::nGdiBitmaps, 1},
          [&] { hObjects[6] = ::CreateBitmap(8, 8, 1, 1, nullptr); });
    HRGN hRegion = nullptr;
    check({"GDI regions: 1 region made", &ProcessResources::nGdiRegions, 1},
          [&] { hRegion = ::CreateRectRgn(0, 0, 5, 5); });
    check({"GDI DCs: 1 memory DC made", &ProcessResources::nGdiDcs, 1},
          [&] { hDc = ::CreateCompatibleDC(nullptr); });
    check({"GDI: all 9 deleted", &ProcessResources::nGdiObjects, -9}, [&] {
        ::DeleteDC(hDc);
        ::DeleteObject(hRegion);
        for (HGDIOBJ h : hObjects)
            ::DeleteObject(h);
    });
    check({"GDI: a stock object asked for", &ProcessResources::nGdiObjects, 0},
          [&] { ::GetStockObject(GRAY_BRUSH); });

    // The first window of a thread brings the thread's input-method window with it.
    const HWND hFirst = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                          nullptr, nullptr);
    HWND hTop = nullptr, hChild = nullptr, hMessageOnly = nullptr;
    check({"windows: top-level (hidden), child, grandchild, message-only",
           &ProcessResources::nWindows, 4},
          [&] {
              hTop = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr);
              hChild = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 5, 5, hTop, nullptr,
                                         nullptr, nullptr);
              ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 2, 2, hChild, nullptr, nullptr,
                                nullptr);
              hMessageOnly = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                               nullptr, nullptr, nullptr);
          });
    check({"menus: a menu bar set on the top-level window", &ProcessResources::nMenus, 1}, [&] {
        const HMENU hMenu = ::CreateMenu();
        ::AppendMenuA(hMenu, MF_STRING, 1, "x");
        ::SetMenu(hTop, hMenu);
    });
    check({"windows: all destroyed", &ProcessResources::nWindows, -4}, [&] {
        ::DestroyWindow(hTop); // its children and its menu go with it
        ::DestroyWindow(hMessageOnly);
    });
    ::DestroyWindow(hFirst);
    return bOk;
}
