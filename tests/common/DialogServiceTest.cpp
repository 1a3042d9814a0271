/*
 * Tests the bilingual message helper and the scripted dialog double. The first test checks which
 * language's text is shown for each flag, and the caption and question flag that are recorded. The
 * second checks that queued answers are used in order before the default answers take over, and
 * that clear() empties both the record and the queue.
 */
#include "common/DialogService.h"
#include "common/Language.h"

#include <gtest/gtest.h>

TEST(ShowBilingualMessage, PicksTheLanguageAndCaptionsWithTheTitle)
{
    struct Case { int flag; const char* expected; };
    // Flag 7 is neither language constant, and the expected result is the Chinese text.
    const Case cases[] = {{LanguageChinese, "文件已保存"}, {LanguageEnglish, "File saved"}, {7, "文件已保存"}};
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        ShowBilingualMessage(dialogs, c.flag, QStringLiteral("文件已保存"), QStringLiteral("File saved"));
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.flag;
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.expected)) << c.flag;
        EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("ZudazAd Adezizo Zurori Rodazurez"));
        EXPECT_FALSE(dialogs.shown()[0].question);
    }
}

TEST(ScriptedDialogs, AnswersFromTheScriptThenTheSafeChoice)
{
    ScriptedDialogs dialogs;
    dialogs.queueAnswer(DialogButton::Yes);
    dialogs.queueAnswer(DialogButton::Ok);
    EXPECT_EQ(dialogs.ask(QStringLiteral("a"), QStringLiteral("Confirm"), DialogButtons::YesNo, DialogIcon::Question),
              DialogButton::Yes);
    EXPECT_EQ(dialogs.ask(QStringLiteral("b"), QStringLiteral("Confirm"), DialogButtons::OkCancel, DialogIcon::Question),
              DialogButton::Ok);
    // The script has run dry: No for a yes/no question, Cancel otherwise.
    EXPECT_EQ(dialogs.ask(QStringLiteral("c"), QStringLiteral("Confirm"), DialogButtons::YesNo, DialogIcon::Question),
              DialogButton::No);
    EXPECT_EQ(dialogs.ask(QStringLiteral("d"), QStringLiteral("Confirm"), DialogButtons::OkCancel, DialogIcon::Question),
              DialogButton::Cancel);
    // Every ask records its text in call order, whether the script or the default answered it.
    EXPECT_EQ(dialogs.texts(), (QStringList {"a", "b", "c", "d"}));
    // ask records its entry as a question, while ShowBilingualMessage records a plain message.
    EXPECT_TRUE(dialogs.shown()[0].question);

    dialogs.queueAnswer(DialogButton::Yes);
    // The Yes queued just before this must be dropped too, as the No answer below shows.
    dialogs.clear();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.ask(QStringLiteral("e"), QStringLiteral("Confirm"), DialogButtons::YesNo, DialogIcon::Question),
              DialogButton::No);  // clear() also dropped the queued answer
}
