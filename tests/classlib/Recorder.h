// The recording dialog class: a window class of the tests' own whose procedure is the
// original procedure of every dialog made from IDD_T_RECORDER. It records each message that
// reaches it and answers some with values a test can recognise; the rest go to DefDlgProcA.
#pragma once

#include <windows.h>

#include <vector>

struct RecordedMessage {
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam;
};

// Registers the class (once) and clears the record.
void StartRecording();
const std::vector<RecordedMessage>& Recorded();
int CountRecorded(UINT nMsg);

// Messages from RECORDER_ANSWER_FIRST on are answered with wParam * 1000 + lParam.
const UINT RECORDER_ANSWER_FIRST = WM_APP + 0x200;
// The brush the recording procedure answers to each WM_CTLCOLORxxx message.
HBRUSH RecorderBrush(UINT nCtlColorMsg);
