// The shell fails the program as a busy or restarted Explorer does: an add refused at logon, an
// icon forgotten without the TaskbarCreated broadcast, an add that answers failure although it
// was carried out. The tray observer plays the shell here; it refuses or carries out each call
// as the test says. The program adds its icon again as it stands, at most once a tick, and
// never leaves a second icon.
#include "AppTest.h"
#include "Input.h"
#include "WindowQuery.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

// The notification area as the shell keeps it: icons known by window and id. An add of an icon
// it has fails (a duplicate), and so does a modification of one it has not.
class CStandInShell {
public:
    bool Answer(const TrayRecord& record) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::pair<HWND, UINT> key{record.hWnd, record.nId};
        switch (record.nMessage) {
        case NIM_ADD:
            if (m_nRefuseAdds > 0) {
                --m_nRefuseAdds;
                return false;
            }
            if (m_icons.count(key))
                return false;
            m_icons[key] = record;
            if (m_nFailedAdds > 0) {
                --m_nFailedAdds;
                return false;
            }
            return true;
        case NIM_MODIFY:
            if (!m_icons.count(key))
                return false;
            m_icons[key] = record;
            return true;
        case NIM_DELETE:
            return m_icons.erase(key) > 0;
        default:
            return false;
        }
    }

    // The next nAdds adds are refused and change nothing.
    void RefuseAdds(int nAdds) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nRefuseAdds = nAdds;
    }
    // The next nAdds adds are carried out but answer failure, as a call that timed out.
    void FailAdds(int nAdds) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nFailedAdds = nAdds;
    }
    // Every icon is gone, and nobody is told.
    void Forget() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_icons.clear();
    }
    // The icons shown now: how many there are, and the record behind one of hWnd.
    size_t IconCount() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_icons.size();
    }
    bool IconOf(HWND hWnd, TrayRecord* pRecord) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& icon : m_icons)
            if (icon.first.first == hWnd) {
                *pRecord = icon.second;
                return true;
            }
        return false;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<HWND, UINT>, TrayRecord> m_icons;
    int m_nRefuseAdds = 0;
    int m_nFailedAdds = 0;
};

size_t CountAdds(const std::vector<TrayRecord>& vecRecords) {
    size_t nAdds = 0;
    for (const TrayRecord& record : vecRecords)
        nAdds += record.nMessage == NIM_ADD;
    return nAdds;
}

} // namespace

class TrayRecoveryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_observer.AnswerCalls([this](const TrayRecord& record) { return m_shell.Answer(record); });
    }

    // One posted tick, with input before it so that it counts; handled when this returns.
    bool CountedTick() {
        SendMouseNudge();
        m_app.PostTick();
        return m_app.Flush();
    }

    // The shell shows exactly one icon, the program's, with the tooltip of the caption: the
    // icon follows the countdown.
    void ExpectOneLiveIcon() {
        EXPECT_EQ(1u, m_shell.IconCount());
        TrayRecord shown;
        ASSERT_TRUE(m_shell.IconOf(m_app.MainWindow(), &shown)) << "the shell has no icon of ours";
        EXPECT_EQ(m_app.Caption(), shown.strTip);
        EXPECT_NE(-1, shown.nIcon);
    }

    CStandInShell m_shell;
};

// At logon the shell refuses the add: the next tick adds the icon again, as it stands then
// (the countdown its own modification has just tried to show), and later ticks only modify it.
TEST_F(TrayRecoveryTest, RefusedFirstAddIsMadeAgainAtTheNextTick) {
    m_shell.RefuseAdds(1);
    ASSERT_TRUE(Start());
    ASSERT_EQ(1u, Records().size());
    EXPECT_FALSE(Records()[0].bAnswer);

    ASSERT_TRUE(CountedTick());
    const std::vector<TrayRecord> vecRecords = Records();
    ASSERT_EQ(2u, CountAdds(vecRecords));
    size_t nAgain = 1;
    while (vecRecords[nAgain].nMessage != NIM_ADD)
        ++nAgain;
    const TrayRecord& tick = vecRecords[nAgain - 1];
    const TrayRecord& again = vecRecords[nAgain];
    EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), tick.nMessage) << "the add comes after the tick's";
    EXPECT_FALSE(tick.bAnswer);
    EXPECT_TRUE(again.bAnswer);
    EXPECT_EQ(tick.strTip, again.strTip);
    EXPECT_EQ(tick.nIcon, again.nIcon);
    EXPECT_EQ(vecRecords.front().nIcon, again.nIcon);
    EXPECT_EQ(vecRecords.front().nFlags, again.nFlags);
    EXPECT_EQ(vecRecords.front().nCallbackMessage, again.nCallbackMessage);

    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(CountedTick());
    EXPECT_EQ(2u, CountAdds(Records()));
    ExpectOneLiveIcon();
}

// The shell forgets the icon without a word, and refuses the next two adds as well: each tick
// adds it again, once, however many blink steps fail in between, until the shell takes it.
TEST_F(TrayRecoveryTest, ForgottenIconIsAddedAgainOnceATickUntilTheShellTakesIt) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(CountedTick());
    const size_t nForgotten = m_observer.Count();
    m_shell.Forget();
    m_shell.RefuseAdds(2);

    // The program's own tick finds the icon gone and adds it once (refused); blink steps before
    // the next tick fail too and add nothing; the next tick adds once more (refused).
    const ULONGLONG nTick = WaitForRealTick();
    ASSERT_NE(0u, nTick);
    EXPECT_EQ(1u, CountAdds(RecordsSince(nForgotten)));
    const size_t nFrom = m_observer.Count();
    m_app.PostBlinks(10);
    m_app.PostTick();
    ASSERT_TRUE(m_app.Flush());
    ASSERT_TRUE(StillQuiet(nTick)) << "a tick of the program's own fell into the check";
    const std::vector<TrayRecord> vecSince = RecordsSince(nFrom);
    ASSERT_EQ(12u, vecSince.size()) << "ten blink steps, then the tick's modification and add";
    EXPECT_EQ(static_cast<DWORD>(NIM_ADD), vecSince.back().nMessage);
    EXPECT_FALSE(vecSince.back().bAnswer);
    EXPECT_EQ(1u, CountAdds(vecSince));

    ASSERT_TRUE(PumpUntil([&] { return m_shell.IconCount() == 1; }))
        << "no further add after two refusals";
    const size_t nBack = m_observer.Count();
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(CountedTick());
    EXPECT_EQ(0u, CountAdds(RecordsSince(nBack)));
    ExpectOneLiveIcon();
}

// The shell carries out the add but answers failure, as a call that timed out: the next
// modification succeeds, and no second add or second icon comes of it.
TEST_F(TrayRecoveryTest, AddThatAnswersFailureLeavesOneLiveIcon) {
    m_shell.FailAdds(1);
    ASSERT_TRUE(Start());
    ASSERT_EQ(1u, m_shell.IconCount());
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(CountedTick());
    EXPECT_EQ(1u, CountAdds(Records()));
    ExpectOneLiveIcon();
}
