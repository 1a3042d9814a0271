/*
 * Builds the title strip of the borderless window: logo, caption, a hidden command entry, a row of
 * menu buttons that each pop up their own menu at the cursor, and the four window buttons. Widgets
 * and menus are named through the panels' PageBuilder. Each menu item made by item() carries both
 * of its texts as the dynamic properties "chinese" and "english", which translate() reads back to
 * switch language. The Edit menu's undo and redo actions come from HistoryUi and take no part in
 * that switching. resizeEvent places every child by hand from the right edge inwards, and the
 * caption shrinks or hides to leave room for the menus.
 */
#include "ui/shell/TitleStrip.h"

#include "common/Language.h"
#include "editor/EditHistory.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/history/HistoryUi.h"
#include "ui/widgets/PaintedPicture.h"
#include "ui/binding/Props.h"
#include "ui/widgets/FlatButton.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

TitleStrip::TitleStrip(ChannelPanels& panels, QWidget* parent) : QWidget(parent), m_panels(panels)
{
    PageBuilder& b = panels.builder();
    m_logo = b.named(new PaintedPicture(PaintedPicture::Kind::Logo, this), QStringLiteral("LogImage3"));
    m_caption = new QLabel(QStringLiteral("QD5  Digital Signal Processor"), this);
    b.named(m_caption, QStringLiteral("RzLabel9"));
    QFont f = m_caption->font();
    f.setPixelSize(17);
    f.setBold(true);
    m_caption->setFont(f);
    // Presses on the caption go to the widget beneath it instead of the label.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);

    commandLabel = b.label(this, QStringLiteral("运行："), QStringLiteral("Cmd:"), QStringLiteral("SysLogoLabel"));
    commandEdit = new QLineEdit(this);
    b.named(commandEdit, QStringLiteral("SysLogoEdit"));
    // The command entry is built and positioned by resizeEvent but starts hidden, so showing it
    // needs no extra layout work.
    commandLabel->hide();
    commandEdit->hide();

    // Menu buttons.
    m_menuButtons = b.named(new QWidget(this), QStringLiteral("AdvGroupBox31"));
    // The row's size hint later sets the width of the whole menu group in resizeEvent, so margins
    // and spacing here change where the group sits.
    auto* row = new QHBoxLayout(m_menuButtons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    FlatButton* lang = b.button(m_menuButtons, QStringLiteral("RzToolButton1"), QStringLiteral("Language"),
                                QStringLiteral("语言"));
    FlatButton* device = b.button(m_menuButtons, QStringLiteral("RzToolButton2"), QStringLiteral("设备"),
                                  QStringLiteral("Device"));
    FlatButton* control = b.button(m_menuButtons, QStringLiteral("RzToolButton3"), QStringLiteral("控制(C)"),
                                   QStringLiteral("Control"));
    FlatButton* aux = b.button(m_menuButtons, QStringLiteral("RzToolButton4"), QStringLiteral("辅助功能"),
                               QStringLiteral("Auxiliary"));
    m_editButton = b.button(m_menuButtons, QStringLiteral("EditMenuBtn"), HistoryTexts::EditMenu.chinese(),
                            HistoryTexts::EditMenu.english());
    // A hidden widget takes no room in the row, so the group's width leaves the control button
    // out. Its menu and items are still built below and stay reachable through controlMenu().
    control->hide();
    // Edit first: the menus the window always had keep their places.
    for (FlatButton* btn : {m_editButton, lang, device, control, aux}) {
        // Each button is at least 78 pixels wide, so the group is never narrower than 78 times the
        // number of visible buttons plus the 4-pixel gaps.
        btn->setMinimumWidth(78);
        row->addWidget(btn);
    }

    m_language = menu(QStringLiteral("YuYOutPopupMenu"));
    chinese = item(m_language, QStringLiteral("ChBtn"), QStringLiteral("中文"), QStringLiteral("中文"));
    english = item(m_language, QStringLiteral("EnBtn"), QStringLiteral("English"), QStringLiteral("English"));
    // The Tag holds the language flag, and the language items are told apart by it, not by their
    // text.
    Props::SetTag(chinese, LanguageChinese);
    Props::SetTag(english, LanguageEnglish);

    m_device = menu(QStringLiteral("SheBPopupMenu"));
    link = item(m_device, QStringLiteral("MenuItem3"), QStringLiteral("联机"), QStringLiteral("Link"));
    unlink = item(m_device, QStringLiteral("MenuItem4"), QStringLiteral("断开"), QStringLiteral("Unlink"));
    connection = item(m_device, QStringLiteral("ConnectionItem"), QStringLiteral("连接设置"),
                      QStringLiteral("Connection"));
    compare = item(m_device, QStringLiteral("CompareItem"), HistoryTexts::CompareWithBox.chinese(),
                   HistoryTexts::CompareWithBox.english());
    // translate() skips separators because they carry no text properties.
    m_device->addSeparator();
    exit = item(m_device, QStringLiteral("MenuItem6"), QStringLiteral("退出"), QStringLiteral("Exit"));

    m_control = menu(QStringLiteral("CTRLBOutPopupMenu"));
    volumePanel = item(m_control, QStringLiteral("VolPanelBtn"), QStringLiteral("音量面板"),
                       QStringLiteral("Volume Panel"));
    systemPanel = item(m_control, QStringLiteral("SysPanelBtn"), QStringLiteral("系统面板"),
                       QStringLiteral("System Panel"));

    m_aux = menu(QStringLiteral("AuxPopupMenu"));
    auxiliary = item(m_aux, QStringLiteral("MenuItem8"), QStringLiteral("辅助功能"), QStringLiteral("Auxiliary"));
    help = item(m_aux, QStringLiteral("MenuItem7"), QStringLiteral("帮助"), QStringLiteral("Help"));

    // The Edit menu: undo and redo of the edit history.
    m_history = new HistoryUi(panels.context(), this);
    m_edit = menu(QStringLiteral("EditPopupMenu"));
    undo = m_history->undoAction();
    redo = m_history->redoAction();
    m_edit->addAction(undo);
    m_edit->addAction(redo);
    connect(compare, &QAction::triggered, this, [this] { m_history->openCompare(); });

    const std::pair<FlatButton*, QMenu*> pops[] = {{lang, m_language}, {device, m_device}, {m_editButton, m_edit},
                                                   {control, m_control}, {aux, m_aux}};
    for (const auto& [btn, m] : pops) {
        // The menu pointer is copied into a plain local so that the lambda can capture it by
        // value.
        QMenu* popup = m;
        // The menu opens at the mouse position rather than under the button.
        connect(btn, &FlatButton::clicked, this, [popup] { popup->popup(QCursor::pos()); });
    }

    // Window buttons.
    auto windowButton = [&](const char* name, const QString& glyph, const QString& tip) {
        // The same glyph serves both languages. The fixed 30x24 size matches the 24-pixel height
        // used for vertical centring and the 32-pixel step (30 plus a 2-pixel gap) in resizeEvent.
        FlatButton* w = b.button(this, QString::fromLatin1(name), glyph, glyph);
        w->setToolTip(tip);
        w->setFixedSize(30, 24);
        return w;
    };
    minimiseButton = windowButton("RzBmpButton2", QStringLiteral("–"), QStringLiteral("Minimise"));
    maximiseButton = windowButton("RzBmpButton1", QStringLiteral("□"), QStringLiteral("Maximise"));
    restoreButton = windowButton("MaxFormBtn", QStringLiteral("❐"), QStringLiteral("Restore"));
    closeButton = windowButton("RzBmpButton3", QStringLiteral("✕"), QStringLiteral("Close"));
    // Maximise and restore share one spot; setMaximised shows one of the two.
    restoreButton->hide();
}

QMenu* TitleStrip::menu(const QString& name)
{
    // Parenting the menu to the strip ties its lifetime to the strip.
    auto* m = new QMenu(this);
    m_panels.builder().named(m, name);
    return m;
}

QAction* TitleStrip::item(QMenu* m, const QString& name, const QString& zh, const QString& en)
{
    // The item starts with its Chinese text until translate() runs.
    QAction* a = m->addAction(zh);
    a->setObjectName(name);
    a->setProperty("chinese", zh);
    a->setProperty("english", en);
    return a;
}

void TitleStrip::translate(int languageFlag)
{
    // The Edit menu is not visited. Any flag other than LanguageEnglish selects the Chinese text.
    for (QMenu* m : {m_language, m_device, m_control, m_aux})
        for (QAction* a : m->actions())
            if (!a->isSeparator())
                a->setText(a->property(languageFlag == LanguageEnglish ? "english" : "chinese").toString());
}

void TitleStrip::setMaximised(bool on)
{
    maximiseButton->setVisible(!on);
    restoreButton->setVisible(on);
}

void TitleStrip::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    m_logo->setGeometry(8, 5, 86, h - 10);
    m_caption->setGeometry(104, 0, 330, h);
    commandLabel->setGeometry(440, (h - 20) / 2, 44, 20);
    commandEdit->setGeometry(486, (h - 22) / 2, 160, 22);
    // Example with width 800 and height 40: close goes to x 764, maximise/restore to 732 and
    // minimise to 700, all at y 8. With a menu width of 420, the group then starts at 700 − 16 −
    // 420 = 264.
    int x = w - 6 - 30;
    closeButton->move(x, (h - 24) / 2);
    x -= 32;
    maximiseButton->move(x, (h - 24) / 2);
    restoreButton->move(x, (h - 24) / 2);
    x -= 32;
    minimiseButton->move(x, (h - 24) / 2);
    const int menuWidth = m_menuButtons->sizeHint().width();
    m_menuButtons->setGeometry(x - 16 - menuWidth, (h - 24) / 2, menuWidth, 24);
    // The model caption gives way to the menus on a narrow window.
    const int captionWidth = std::max(0, std::min(330, m_menuButtons->x() - 112));
    m_caption->setGeometry(104, 0, captionWidth, h);
    // Shown whole or not at all (the window's title still names the box).
    m_caption->setVisible(m_caption->fontMetrics().horizontalAdvance(m_caption->text()) <= captionWidth);
}
