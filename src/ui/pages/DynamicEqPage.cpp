// Page 8: the music dynamic EQ (module 2), three sections, each with its
// trigger choice, threshold, attack, release, ratio and one EQ band; laid
// out two by two so that all three fit the page.

#include "ui/pages/PageParts.h"
#include "ui/pages/Pages.h"

#include <QGridLayout>
#include <QWidget>

QWidget* BuildDynamicEqPage(PageBuilder& b, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("DynamicEqPage"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(6);
    for (int section = 1; section <= 3; ++section)
        grid->addWidget(b.dynamicEqSection(page, section), (section - 1) / 2, (section - 1) % 2);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
    return page;
}
