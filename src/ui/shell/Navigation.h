#pragma once
// The navigation handlers of the main window: the channel buttons, the
// function buttons of the upper band, the hint selector, the three pane
// buttons and the language items.  Each is a slot that finds what it acts on
// through its sender (Tag), as the window's buttons are connected here.
//
//   FormMusTabBtnClick       the 13 channel buttons (Tag = PanelTab)
//   MusicTFuntionBtn1Click   music / dynamic EQ page (group 27)
//   EchoAToolButtonClick     echo A / echo B / reverb (group 24)
//   HintMusBtnClick          hint music / mic 1 / mic 2 / system (group 25)
//   CenSurTFuntionBtn1Click  center / surround left / surround right (group 29)
//   MainTFuntionBtn1Click    main left / right: routed to the link buttons
//   MicTFuntionBtn1Click     MIC A / MIC B: routed to the link buttons
//   PaneSysBtnClick, PaneSaveBtnClick, PaneInputBtnClick   floating panels
//   ChBtnClick               language items (Tag = LanguageFlag)

#include <QObject>

enum PopupKind : int;

class ChannelPanels;
class EditorContext;
class QWidget;

// Active curve colours (0xRRGGBB).
inline constexpr unsigned kCurveColorActive = 0xF6983E;
inline constexpr unsigned kCurveColorAuto = 0xACACAC;

class Navigation : public QObject {
    Q_OBJECT
public:
    explicit Navigation(ChannelPanels& panels, QObject* parent = nullptr);

    // Selects a channel as if its tab button had been pressed.
    void selectChannel(int tab);
    // Shows the connection settings (FormPageItem page 7).
    void showSystemPage();
    // The lock screen is up: channel buttons and floating panels do nothing.
    bool locked() const;

public slots:
    void FormMusTabBtnClick();
    void MusicTFuntionBtn1Click();
    void EchoAToolButtonClick();
    void HintMusBtnClick();
    void CenSurTFuntionBtn1Click();
    void MainTFuntionBtn1Click();
    void MicTFuntionBtn1Click();
    void PaneSysBtnClick();
    void PaneSaveBtnClick();
    void PaneInputBtnClick();
    void ChBtnClick();

private:
    void channelButtonPressed(QWidget* button);
    void showPanel(PopupKind kind);
    void routeToLinkButtons(QObject* sender, bool linked, bool mainOutputs);
    void showPage(int page);
    EditorContext& context();

    ChannelPanels& m_panels;
};
