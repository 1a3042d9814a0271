// The channel bar (AdvGroupBox3): the 13 channel buttons, each under its
// caption label, and the three pane buttons of the floating panels.

#include "ui/ChannelPanels.h"
#include "ui/Navigation.h"
#include "ui/Props.h"
#include "ui/UpperBand.h"
#include "ui/widgets/FlatButton.h"

#include <QGroupBox>
#include <QLabel>
#include <QGridLayout>

namespace {

// One row of kChannels: the button's object name, its caption label's text and object name, the
// button's own caption, and whether button and label start visible.
struct ChannelButton {
    const char* button;
    const char* label;       // caption label text (nullptr: none)
    const char* labelName;
    const char* caption;     // button caption
    bool visible;
};

// By PanelTab.
// clang-format off
const ChannelButton kChannels[13] = {
    {"FormMusTabBtn",  "MUSIC",  "FormMusTabLabel",  "", true},
    {"FormDYNBtn",     "DEQ",    "FormDYNLabel",     "", false},
    {"FormMICATabBtn", "MIC",    "FormMICATabLabel", "", true},
    {"FormMICBTabBtn", "MIC2",   "FormMICBTabLabel", "", false},
    {"FormEFFTabBtn",  "EFFECT", "FormEFFTabLabel",  "", true},
    {"FormMAINTabBtn", "MAIN",   "FormMAINTabLabel", "", true},
    {"FormSURTabBtn",  "SUR",    "FormSURTabLabel",  "", false},
    {"FormCENTabBtn",  "C/S",    "FormCENTabLabel",  "", true},
    {"FormSUBTabBtn",  "SUB",    "FormSUBTabLabel",  "", true},
    {"FormHintTabBtn", "Hint",   "FormHintTabLabel", "", false},
    {"FormRECTabBtn",  "REC",    "FormRECTabLabel",  "", false},
    {"FormAUXTabBtn",  nullptr,  nullptr,            "高低音", false},
    {"HintAuxBtn",     "AUX",    "HintAuxLabel",     "", false},
};
// clang-format on

} // namespace

// Each of the 13 channel buttons is tagged with its index, stored in tabButtons at that index, and
// connected to the same Navigation slot, so the tag is what differs between them. The three pane
// buttons follow in columns 14 to 16.
QGroupBox* BuildChannelBar(ChannelPanels& panels, Navigation& nav, QWidget* parent)
{
    PageBuilder& b = panels.builder();
    ControlBindingTable& t = panels.table();
    QGroupBox* bar = b.group(parent, QString(), QString(), QStringLiteral("AdvGroupBox3"));
    // Labels in row 0 over their buttons in row 1; a hidden button and its
    // hidden label leave no gap (the command line and the system panel show
    // and hide them one by one).
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    // tab is at once the kChannels index, the grid column and the tag, so the table order and the
    // tabButtons order must stay the same.
    for (int tab = 0; tab < 13; ++tab) {
        const ChannelButton& c = kChannels[tab];
        // Only entry 11 has a null label, so its column holds a button with nothing above it.
        QLabel* label = nullptr;
        if (c.label)
            label = b.label(bar, QString::fromLatin1(c.label), QString::fromLatin1(c.label),
                            QString::fromLatin1(c.labelName));
        // Captions go through UTF-8 because entry 11 holds non-Latin text that fromLatin1 would
        // garble.
        const QString caption = QString::fromUtf8(c.caption);
        FlatButton* button = b.button(bar, QString::fromLatin1(c.button), caption,
                                      tab == 11 ? QStringLiteral("Bass/Treble") : caption);
        Props::SetTag(button, tab);
        t.tabButtons[size_t(tab)] = button;
        QObject::connect(button, &FlatButton::clicked, &nav, &Navigation::FormMusTabBtnClick);
        // The 54-pixel width matches the labels' minimum width, so a label and its button fill the
        // same column width.
        button->setFixedSize(54, 34);
        button->setVisible(c.visible);
        if (label) {
            label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            label->setMinimumWidth(54);
            label->setVisible(c.visible);
            // Rows 0 and 3 stay empty as stretch rows, so labels sit in row 1 directly above their
            // buttons in row 2.
            grid->addWidget(label, 1, tab, Qt::AlignHCenter);
        }
        grid->addWidget(button, 2, tab, Qt::AlignHCenter);
    }
    // Column 13 is empty and takes all spare width, pushing the pane buttons in columns 14 to 16
    // to the right edge.
    grid->setColumnStretch(13, 1);
    grid->setRowStretch(0, 1);  // rows 1 and 2 in the middle
    grid->setRowStretch(3, 1);

    struct PaneDef {
        const char* name;
        const char* caption;
        void (Navigation::*handler)();
    };
    // handler is a pointer to a Navigation member, so the one loop below connects each pane button
    // to its own slot.
    const PaneDef panes[3] = {{"PaneSysBtn", "SYS", &Navigation::PaneSysBtnClick},
                              {"PaneSaveBtn", "SAVE", &Navigation::PaneSaveBtnClick},
                              {"PaneInputBtn", "INPUT", &Navigation::PaneInputBtnClick}};
    for (const PaneDef& p : panes) {
        FlatButton* pane = b.button(bar, QString::fromLatin1(p.name), QString::fromLatin1(p.caption),
                                    QString::fromLatin1(p.caption));
        pane->setFixedSize(54, 34);
        QObject::connect(pane, &FlatButton::clicked, &nav, p.handler);
        // &p - panes is the index 0, 1 or 2, so SYS, SAVE and INPUT land in columns 14, 15 and 16.
        grid->addWidget(pane, 2, 14 + int(&p - panes), Qt::AlignHCenter);
    }
    // This replaces the 0 set at the start; the layout uses the value in force when it runs, so
    // all columns end up 4 pixels apart.
    grid->setHorizontalSpacing(4);
    return bar;
}
