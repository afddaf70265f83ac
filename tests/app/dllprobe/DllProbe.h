// The event by which the stand-in DLL tells the test that a process has loaded it, and the code
// with which it then ends that process.
#pragma once

constexpr wchar_t DLL_PROBE_EVENT[] = L"Local\\SomnavelTestDllProbeLoaded";
constexpr unsigned DLL_PROBE_EXIT_CODE = 0x5EED;
