/*
 * Supplies a dialog window class whose procedure logs messages before answering them.
 * StartRecording comes first, since it readies the class and empties the log. The log is shared by
 * the whole program, so counts cover everything since that call.
 */
#include "Recorder.h"

#include "ClassLibTestIds.h"
#include "Win32Test.h"

namespace {

std::vector<RecordedMessage> g_recorded;

LRESULT CALLBACK RecorderProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    g_recorded.push_back({nMsg, wParam, lParam});
    if (nMsg >= WM_CTLCOLORMSGBOX && nMsg <= WM_CTLCOLORSTATIC)
        return reinterpret_cast<LRESULT>(RecorderBrush(nMsg));
    // With wParam 3 and lParam 4 the answer is 3004, so both parameters can be recognised in it.
    if (nMsg >= RECORDER_ANSWER_FIRST && nMsg < RECORDER_ANSWER_FIRST + 0x100)
        return static_cast<LRESULT>(wParam * 1000 + lParam);
    return ::DefDlgProcA(hWnd, nMsg, wParam, lParam);
}

} // namespace

void StartRecording() {
    // DefDlgProcA keeps its dialog data in the window's extra bytes, so a class using it must
    // reserve DLGWINDOWEXTRA.
    TestWindowClass(RECORDER_CLASS, RecorderProc, DLGWINDOWEXTRA,
                    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    g_recorded.clear();
}

const std::vector<RecordedMessage>& Recorded() { return g_recorded; }

int CountRecorded(UINT nMsg) {
    int n = 0;
    for (const RecordedMessage& m : g_recorded)
        n += m.nMsg == nMsg;
    return n;
}

HBRUSH RecorderBrush(UINT nCtlColorMsg) {
    // Stock brushes: distinct per message, never deleted.
    static const int s_nStock[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH,
                                   BLACK_BRUSH, NULL_BRUSH,   DC_BRUSH};
    // The seven messages map to indexes 0 to 6; any other number would read outside the table.
    return static_cast<HBRUSH>(::GetStockObject(s_nStock[nCtlColorMsg - WM_CTLCOLORMSGBOX]));
}
