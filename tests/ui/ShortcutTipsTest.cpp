// The keys of the master volumes and the spectrum in their tooltips, in the
// language on screen, below a tooltip the control already had.

#include "EditorHarness.h"

#include "ui/access/ShortcutTips.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"

#include <QCoreApplication>

namespace {

TEST(ShortcutTips, VolumeBarsAndTheSpectrumButtonNameTheirKeysInTheLanguageOnScreen)
{
    EditorHarness h;
    const auto& volumes = h.panels.table().volumes;
    ASSERT_NE(volumes[1].normal, nullptr);
    volumes[1].normal->setToolTip(QStringLiteral("Microphone volume"));
    ShortcutTips tips(h.panels);
    h.ctx.setLanguageFlag(LanguageEnglish);
    QCoreApplication::processEvents();
    EXPECT_EQ(volumes[0].normal->toolTip(), QStringLiteral("Keys: Q up, A down"));
    EXPECT_EQ(volumes[1].normal->toolTip(), QStringLiteral("Microphone volume\nKeys: W up, S down"));
    EXPECT_EQ(volumes[2].normal->toolTip(), QStringLiteral("Keys: E up, D down"));
    auto* spectrum = h.w<StateButton>("PinPPBtn");
    EXPECT_TRUE(spectrum->toolTip().endsWith(QStringLiteral("P: pause / resume the spectrum")));

    h.ctx.setLanguageFlag(LanguageChinese);
    QCoreApplication::processEvents();
    EXPECT_EQ(volumes[0].normal->toolTip(), QStringLiteral("快捷键：Q 加大，A 减小"));
    // The tooltip it had stays, the key text is not added twice.
    EXPECT_EQ(volumes[1].normal->toolTip(), QStringLiteral("Microphone volume\n快捷键：W 加大，S 减小"));
    EXPECT_TRUE(spectrum->toolTip().endsWith(QStringLiteral("P 键：暂停 / 继续频谱")));
    EXPECT_FALSE(spectrum->toolTip().contains(QStringLiteral("pause")));
}

TEST(ShortcutTips, AKeyTextIsReplacedNotRepeated)
{
    QWidget w;
    w.setToolTip(QStringLiteral("Name"));
    SetShortcutTip(&w, QStringLiteral("Keys: X"));
    SetShortcutTip(&w, QStringLiteral("Keys: Y"));
    EXPECT_EQ(w.toolTip(), QStringLiteral("Name\nKeys: Y"));
    EXPECT_EQ(ShortcutTipOf(&w), QStringLiteral("Keys: Y"));
    // Another part of the program gives it a new tooltip: the keys go below it.
    w.setToolTip(QStringLiteral("Other"));
    SetShortcutTip(&w, QStringLiteral("Keys: Y"));
    EXPECT_EQ(w.toolTip(), QStringLiteral("Other\nKeys: Y"));
}

} // namespace
