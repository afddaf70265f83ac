// One program per user and session: the first start owns a small named memory that later starts
// find; they show its main window (a start by hand) or nothing (a start at logon), and end.
// The name and the record are shared with the tests, which start the program from outside.
#pragma once

#include <windows.h>

#include <string>

// What the first program tells later starts, in a paging-file mapping of this size.
struct SessionRecord {
    // Written as soon as the object exists; 0 only in the moment between.
    DWORD nProcessId;
    // Puts the handle on an 8-byte boundary, where it is written and read whole.
    DWORD nReserved;
    // The main window, once it exists (0 before): a handle value, the same in every process.
    ULONGLONG nMainWindow;
};

// How long a later start by hand waits for a first program that has no window yet.
constexpr DWORD FIRST_START_WAIT_MS = 2000;

// "Local\Somnavel-" and the user's SID: one object in the session's namespace per account.
// Empty if the process's token does not tell its user.
std::wstring SessionObjectName();

class CSessionInstance {
public:
    // Makes the object, or finds that of the first program. Any failure, an object of our name
    // that another account made, or one we may not open, leaves this start as the program: one
    // program too many is better than none.
    CSessionInstance();
    ~CSessionInstance();
    CSessionInstance(const CSessionInstance&) = delete;
    CSessionInstance& operator=(const CSessionInstance&) = delete;

    // False when another program of this user runs in the session: this start is to end.
    bool IsFirst() const { return m_bFirst; }
    // The first program's main window, for the later starts to show.
    void SetMainWindow(HWND hWnd);
    // A later start by hand: asks the first program to show its main window. Never waits more
    // than FIRST_START_WAIT_MS, never for an answer.
    void ShowFirst() const;

private:
    HANDLE m_hMapping = nullptr;
    volatile SessionRecord* m_pRecord = nullptr;
    bool m_bFirst = true;
};
