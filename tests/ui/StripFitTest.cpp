// A band strip shows whole, without its scroll buttons, where its group has
// room for it, and falls back to its narrow box with the buttons otherwise,
// following the group's resizes.

#include "ui/pages/StripFit.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(StripFit, WholeStripWhereItFitsElseNarrowBoxWithButtons)
{
    QWidget group;
    auto* l = new QVBoxLayout(&group);
    l->setContentsMargins(3, 6, 3, 6);
    auto* left = new QPushButton(QStringLiteral("<"), &group);
    auto* right = new QPushButton(QStringLiteral(">"), &group);
    auto* box = new QScrollArea(&group);
    auto* strip = new QWidget;
    strip->setFixedSize(656, 200);
    box->setWidget(strip);
    l->addWidget(left);
    l->addWidget(right);
    l->addWidget(box, 0, Qt::AlignLeft);
    StripFit fit(&group, box, strip, 454, left, right);

    struct Case {
        int groupWidth;
        bool whole;
        int boxWidth;
    };
    for (const Case& c : {Case {700, true, 656}, Case {662, true, 656}, Case {661, false, 454}, Case {400, false, 394},
                          Case {900, true, 656}}) {
        group.resize(c.groupWidth, 300);
        QApplication::sendPostedEvents();
        fit.fit();
        EXPECT_EQ(fit.wholeStripShown(), c.whole) << c.groupWidth;
        EXPECT_EQ(box->width(), c.boxWidth) << c.groupWidth;
        EXPECT_EQ(left->isHidden(), c.whole) << c.groupWidth;
        EXPECT_EQ(right->isHidden(), c.whole) << c.groupWidth;
    }
}
