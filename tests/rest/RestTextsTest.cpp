// Every text of the rest screen and of its reminder, read back as UTF-16. The test command runs
// this group under the code pages of Chinese (936), English (1252), Japanese (932) and
// Traditional Chinese (950) systems: the texts must be the same on each.
#include "RestRun.h"
#include "RestScreenSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

TEST(RestTextsTest, RestScreenAndReminderReadTheSameOnEverySystem) {
    RunRest([](CRestDriver& d) {
        EXPECT_EQ(L"点击继续工作", WindowTextOf(::GetDlgItem(d.Screen(), IDOK)));
        EXPECT_EQ(L"已经休息:\n\n.喝杯咖啡怎么样？\n.看看远方的高山，转转水汪汪的眼睛。\n"
                  L".至少起来走动一下吧。\n.还有别忘了上洗手间哟。",
                  WindowTextOf(d.Control("Static")));
        // A click before the minimum rest: the reminder's caption and text.
        EXPECT_TRUE(ClickAndExpectReminder(d));
        d.Tick(61);
        EXPECT_EQ(L"00时01分01秒", d.Elapsed());
        d.ClickContinue();
        EXPECT_TRUE(d.WaitForEnd());
    });
}
