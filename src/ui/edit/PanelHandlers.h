#pragma once
// The shared event handlers of the channel panels.  Every control a page
// builds is connected to one of these slots; a slot finds its parameter
// through the sender's Tag (and Hint), so one slot serves many controls, and
// every parameter change it makes enters through the edit path's applyEdit.
//
//   slot                        controls (count)
//   MicHPFreBarChange           track bars with a value pane (59)
//   MusEQGainBar1Change         EQ gain bars (76)
//   MusFreUpDownBtn1UpRightClick / ...DownLeftClick   spin buttons of band fields
//   MusFreEdit1Click / KeyDown / KeyPress / Exit      EQ edit boxes (247)
//   MusModeBox1Change           band type and trigger combo boxes
//   MusPEQtn1Click              band type labels
//   DEQTYpeOffBtn1Click         dynamic EQ trigger buttons
//   MainHPTypeBoxChange         crossover type boxes
//   EchoEffPhaseBtnClick        phase buttons
//   MusEQAllpassBtnClick        EQ bypass button
//   EQResetBtnClick             EQ reset button
//   SameBtnClick                LeftBtn, SameBtn, RightBtn
//   MainLRLinkBoxChange         MicLinkBox, MainLRLinkBox
//   MainLevelBarChange          MainLevelBar, MainRLevelBar
//   OutMuteBtnClick             OutMuteBtn, OutRMuteBtn
//   LeftAddBtnClick / RightAddBtnClick   band-strip buttons
//   MainHPTypeBoxBtnClick       the small drop-down buttons beside combo boxes
//   SysInputBoxChange           SysInputBox, MusPitchSW, AUXGainBox
//   SysMusInputLevelClick       two-button choices
//   SysMusNormalVolBarChange    master volume bars (main window)
//   SysMusMaxVolBarChange       maximum and start-up volume bars (system panel)
//   SysLockBoxChange            panel lock box (system panel)
//   InputBtn1Click              input buttons (main window and input panel)
//   MusEQPointLabel1Click       band point labels (no action)

#include <QObject>

class ChannelPanels;

class PanelHandlers : public QObject {
    Q_OBJECT
public:
    explicit PanelHandlers(ChannelPanels& panels, QObject* parent = nullptr);

public slots:
    void MicHPFreBarChange(int position);
    void MusEQGainBar1Change(int position);
    void MusFreUpDownBtn1UpRightClick();
    void MusFreUpDownBtn1DownLeftClick();
    void MusFreEdit1Click();
    void MusFreEdit1KeyDown(int key);
    void MusFreEdit1KeyPress();
    void MusFreEdit1Exit();
    void MusFreEdit1Enter();
    void MusModeBox1Change(int item);
    void MusPEQtn1Click();
    void DEQTYpeOffBtn1Click();
    void MainHPTypeBoxChange(int item);
    void EchoEffPhaseBtnClick();
    void MusEQAllpassBtnClick();
    void EQResetBtnClick();
    void SameBtnClick();
    void MainLRLinkBoxChange(int item);
    void MainLevelBarChange(int position);
    void OutMuteBtnClick();
    void LeftAddBtnClick();
    void RightAddBtnClick();
    void MainHPTypeBoxBtnClick();
    void SysInputBoxChange(int item);
    void SysMusInputLevelClick();
    void SysMusNormalVolBarChange(int position);
    void SysMusMaxVolBarChange(int position);
    void SysLockBoxChange(int item);
    void InputBtn1Click();
    void MusEQPointLabel1Click() {}

public:
    // The output level bar's mute memory and image for position p (old: the
    // previous position): moved by the user or shown from the images.
    enum class LevelSource { Moved, Shown };
    void showOutputLevel(QWidget* bar, int p, int old, LevelSource source);

signals:
    // The music input gain was shown or changed (the input panel mirrors it).
    void musicGainShown(int position, const QString& text);

private:
    ChannelPanels& m_panels;
};
