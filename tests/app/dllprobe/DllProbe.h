// The event by which the stand-in DLL tells the test that a process has loaded it.
#pragma once

constexpr wchar_t DLL_PROBE_EVENT[] = L"Local\\SomnavelTestDllProbeLoaded";
