/*
 * Builds the input panel. It has six source buttons and a gain row, and it mirrors the main
 * window's music gain in both directions. A move of this panel's bar goes on to the main window's
 * gain bar and then out as gainMoved(). A change of the main gain, reported by musicGainShown,
 * reaches showGain, which updates this bar without emitting its valueChanged, so the two views do
 * not echo each other. The main bar and pane are read from the binding table once, in the
 * constructor.
 */
#include "ui/panels/InputPanel.h"

#include "common/BilingualTexts.h"
#include "ui/binding/BoundControl.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/binding/Props.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/ValuePane.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Texts::InputSourceButtons is read as one Chinese and English text pair per button. The loop
// below reads its first six entries.
constexpr const auto& kSources = Texts::InputSourceButtons;

constexpr int kGainMax = 40;
constexpr int kGainKind = 22;

} // namespace

InputPanel::InputPanel(ChannelPanels& panels, QWidget* parent)
    : FloatingPanel(QStringLiteral("TForm6"), QStringLiteral("输入面板"), QStringLiteral("Input Panel"),
                    QSize(447, 143), parent)
{
    PageBuilder& b = panels.builder();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 8);
    QGroupBox* g = b.group(this, QStringLiteral("输入模式"), QStringLiteral("Input"));
    g->setObjectName(QStringLiteral("SingleDiscoGrop"));
    outer->addWidget(g);
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(8, 6, 8, 6);
    l->setSpacing(8);

    // The buttons carry the main window's names; only the main window's set
    // is registered by name, this one lives in panelInputButtons.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    // All six buttons are wired to the same handler slot. Each carries its index 0..5 as its Tag,
    // and its object name counts from InputBtn1.
    for (int i = 0; i < 6; ++i) {
        auto* button = new FlatButton(QString::fromUtf8(kSources[i].zh), g);
        button->setObjectName(QStringLiteral("InputBtn%1").arg(i + 1));
        Props::SetHint(button, QString::fromUtf8(kSources[i].en));
        button->setProperty("bilingual", true);
        Props::SetTag(button, i);
        button->setFixedSize(62, 24);
        // The button is stored both in the table's panelInputButtons and in m_inputs, which
        // inputButton() reads.
        panels.table().panelInputButtons[size_t(i)] = button;
        connect(button, &FlatButton::clicked, &panels.handlers(), &PanelHandlers::InputBtn1Click);
        m_inputs[size_t(i)] = button;
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    l->addLayout(buttons);

    auto* gain = new QHBoxLayout;
    gain->setSpacing(6);
    gain->addWidget(caption(g, QStringLiteral("Label1"), QStringLiteral("输入增益"), QStringLiteral("Input Gain")));
    // The panel's own bar runs from 0 to kGainMax, which is 40.
    m_gainBar = new ParamBar(Qt::Horizontal, 0, kGainMax, g);
    m_gainBar->setObjectName(QStringLiteral("MusGain1Bar"));
    gain->addWidget(m_gainBar, 1);
    m_gainPane = new ValuePane(g);
    m_gainPane->setObjectName(QStringLiteral("MusGain1Edit"));
    // Only the pane is attached to the binding. The bar reaches the parameter only through the
    // main bar, in onGainChanged.
    BoundControl::attach(m_gainPane, {0, ValueKind(kGainKind), ControlRole::ValuePane, 0});  // MusGain1 at (0, 0)
    gain->addWidget(m_gainPane);
    l->addLayout(gain);
    connect(m_gainBar, &ParamBar::valueChanged, this, &InputPanel::onGainChanged);

    // The second view of the main window's input gain: its moves show here,
    // and a move here moves the main bar, which shows, stores and sends.
    connect(&panels.handlers(), &PanelHandlers::musicGainShown, this, &InputPanel::showGain);
    // If the table holds no main bar or pane here, onGainChanged skips that step.
    m_mainBar = panels.table().musicGainBar;
    m_mainPane = panels.table().channel.musicGainPane;
}

FlatButton* InputPanel::inputButton(int source) const
{
    // Sources outside 0..5, such as -1 or 6, give nullptr.
    return source >= 0 && source < 6 ? m_inputs[size_t(source)] : nullptr;
}

void InputPanel::showGain(int position, const QString& text)
{
    {
        // The blocker keeps setValue from emitting valueChanged into onGainChanged, which would
        // move the main bar again. The blocker ends before the text is set.
        const QSignalBlocker quiet(m_gainBar);
        m_gainBar->setValue(position);
    }
    m_gainPane->setText(text);
}

void InputPanel::onGainChanged(int position)
{
    // If this move comes back through musicGainShown, showGain's blocker keeps it from running
    // this slot again.
    if (m_mainBar)
        m_mainBar->setValue(position);
    if (m_mainPane)
        m_gainPane->setText(m_mainPane->text());
    emit gainMoved(position);
}
