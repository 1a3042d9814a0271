/*
 * Receives the panel controls' change and click notifications as PanelHandlers slots and keeps a
 * reference to the ChannelPanels they act on, which must outlive it. Every slot shown returns at
 * once and ignores its value argument. No state, box or view changes, so a control connected to
 * one of these slots leaves everything as it was.
 */
#include "ui/PanelHandlers.h"

#include "ui/ChannelPanels.h"

PanelHandlers::PanelHandlers(ChannelPanels& panels, QObject* parent) : QObject(parent), m_panels(panels) {}
void PanelHandlers::MicHPFreBarChange(int) {}
void PanelHandlers::MusEQGainBar1Change(int) {}
void PanelHandlers::MusFreUpDownBtn1UpRightClick() {}
void PanelHandlers::MusFreUpDownBtn1DownLeftClick() {}
void PanelHandlers::MusFreEdit1Click() {}
void PanelHandlers::MusFreEdit1KeyDown(int) {}
void PanelHandlers::MusFreEdit1KeyPress() {}
void PanelHandlers::MusFreEdit1Exit() {}
void PanelHandlers::MusFreEdit1Enter() {}
void PanelHandlers::MusModeBox1Change(int) {}
void PanelHandlers::MusPEQtn1Click() {}
void PanelHandlers::DEQTYpeOffBtn1Click() {}
void PanelHandlers::MainHPTypeBoxChange(int) {}
void PanelHandlers::EchoEffPhaseBtnClick() {}
void PanelHandlers::MusEQAllpassBtnClick() {}
void PanelHandlers::EQResetBtnClick() {}
void PanelHandlers::SameBtnClick() {}
void PanelHandlers::MainLRLinkBoxChange(int) {}
void PanelHandlers::MainLevelBarChange(int) {}
void PanelHandlers::OutMuteBtnClick() {}
void PanelHandlers::LeftAddBtnClick() {}
void PanelHandlers::RightAddBtnClick() {}
void PanelHandlers::MainHPTypeBoxBtnClick() {}
void PanelHandlers::SysInputBoxChange(int) {}
void PanelHandlers::SysMusInputLevelClick() {}
void PanelHandlers::SysMusNormalVolBarChange(int) {}
void PanelHandlers::SysMusMaxVolBarChange(int) {}
void PanelHandlers::SysLockBoxChange(int) {}
void PanelHandlers::InputBtn1Click() {}
