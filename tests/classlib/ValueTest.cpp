// Values: string resources in the ANSI code page and CTime's local-time conversions.
#include "CaseName.h"
#include "ClassLibTestIds.h"

#include "ClassLib.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct StringCase {
    const char* pszName;
    UINT nID;
    BOOL bFound;
    const char* pszBytes; // code page 936, written as escapes so the compiler leaves them alone
};

class LoadStringTest : public testing::TestWithParam<StringCase> {};

TEST_P(LoadStringTest, ResourceTextComesAsCodePage936Bytes) {
    const StringCase& c = GetParam();
    ASSERT_EQ(::GetACP(), 936u) << "the test session runs with the Chinese ANSI code page";
    CString str("left over");
    EXPECT_EQ(str.LoadString(c.nID), c.bFound);
    EXPECT_EQ(str.Str(), std::string(c.pszBytes));
    EXPECT_EQ(str.GetLength(), static_cast<int>(std::string(c.pszBytes).size()));
}

const StringCase g_stringCases[] = {
    {"Chinese", IDS_T_CHINESE, TRUE,
     "\xD0\xDD\xCF\xA2\xCA\xB1\xBC\xE4\xB5\xB9\xBC\xC6\xCA\xB1"}, // 休息时间倒计时
    {"Mixed", IDS_T_MIXED, TRUE,
     "Somnavel - \xB5\xE7\xC4\xD4\xB1\xD8\xB1\xB8\xC8\xED\xBC\xFE"}, // 电脑必备软件
    {"Missing", IDS_T_MISSING, FALSE, ""},
};

INSTANTIATE_TEST_SUITE_P(Strings, LoadStringTest, testing::ValuesIn(g_stringCases), CaseName());

// ---------------------------------------------------------------------------------------------

struct TimeCase {
    int nYear, nMonth, nDay, nHour, nMin, nSec;
    WORD wDayOfWeek;
};

SYSTEMTIME ToSystemTime(const TimeCase& c) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(c.nYear);
    st.wMonth = static_cast<WORD>(c.nMonth);
    st.wDay = static_cast<WORD>(c.nDay);
    st.wHour = static_cast<WORD>(c.nHour);
    st.wMinute = static_cast<WORD>(c.nMin);
    st.wSecond = static_cast<WORD>(c.nSec);
    return st;
}

// Seconds since 1970 of the parts read as UTC, by the system's own calendar.
__time64_t UtcSeconds(const SYSTEMTIME& st) {
    FILETIME ft{};
    ::SystemTimeToFileTime(&st, &ft);
    const ULONGLONG n = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return static_cast<__time64_t>(n / 10000000ULL) - 11644473600LL;
}

const __time64_t CHINA_UTC_OFFSET = 8 * 3600;

// CTime works in the C library's local time. These tests put the C library in China's zone
// (UTC+8, no daylight saving) through TZ, so that local time and UTC differ.
class LocalTimeTest : public testing::TestWithParam<TimeCase> {
protected:
    void SetUp() override {
        _putenv("TZ=CST-8");
        _tzset();
    }
    void TearDown() override {
        _putenv("TZ=");
        _tzset();
    }
};

TEST_P(LocalTimeTest, PartsAreLocalTimeAndComeBackAsTheSameParts) {
    const TimeCase& c = GetParam();
    const SYSTEMTIME stParts = ToSystemTime(c);
    const CTime t(c.nYear, c.nMonth, c.nDay, c.nHour, c.nMin, c.nSec);

    EXPECT_EQ(t.GetTime(), UtcSeconds(stParts) - CHINA_UTC_OFFSET);
    EXPECT_EQ(CTime(stParts).GetTime(), t.GetTime());

    SYSTEMTIME st{};
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(st.wYear, c.nYear);
    EXPECT_EQ(st.wMonth, c.nMonth);
    EXPECT_EQ(st.wDay, c.nDay);
    EXPECT_EQ(st.wHour, c.nHour);
    EXPECT_EQ(st.wMinute, c.nMin);
    EXPECT_EQ(st.wSecond, c.nSec);
    EXPECT_EQ(st.wDayOfWeek, c.wDayOfWeek);
    EXPECT_EQ(st.wMilliseconds, 0);
}

INSTANTIATE_TEST_SUITE_P(Times, LocalTimeTest,
                         testing::Values(TimeCase{2009, 1, 1, 1, 0, 0, 4},
                                         TimeCase{1970, 1, 2, 0, 0, 0, 5},
                                         TimeCase{2031, 7, 4, 13, 45, 30, 5},
                                         TimeCase{2040, 2, 29, 23, 59, 59, 3}));

TEST(TimeTest, TimeBeforeTheEpochHasNoSystemTime) {
    SYSTEMTIME st{};
    EXPECT_FALSE(CTime(-1).GetAsSystemTime(st));
}

} // namespace
