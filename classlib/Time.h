// A point in time: signed 64-bit seconds since 1970-01-01 00:00:00 UTC.
#pragma once

#include <windows.h>

#include <ctime>

class CTime {
public:
    CTime() = default;
    CTime(__time64_t t) : m_time(t) {}
    // Local date and time; nDST < 0 lets the C library decide about daylight saving.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);

    __time64_t GetTime() const { return m_time; }
    // The local time as a SYSTEMTIME; FALSE when it cannot be converted.
    bool GetAsSystemTime(SYSTEMTIME& st) const;

    friend bool operator==(const CTime& a, const CTime& b) { return a.m_time == b.m_time; }

private:
    __time64_t m_time = 0;
};
