#pragma once
// The music mode of the system panel: automatic or manual (module 0 slot
// 85), and the output scene Sing or Dance (slot 86), which switches to
// manual first.

#include "editor/ParameterEdit.h"

class ChannelPanels;
class QWidget;

// Curve colour while the music mode changes (0xRRGGBB).
inline constexpr unsigned kCurveColorModeChange = 0xFA6614;

// AutoModeBtn (0) or ManulModeBtn (1): marks it, applies slot 85 with the
// origin (a click: User, sent; the view refresh: Refresh, stored only when it
// differs), keeps the manual flag, enables the output panel in manual mode
// only, recolours and redraws the curves.
void AutoModeBtnClick(ChannelPanels& panels, QWidget* modeButton, EditOrigin origin = EditOrigin::User);
// The handler after the marking, for mode v (0 automatic, 1 manual).
void ApplyOperationMode(ChannelPanels& panels, int v, EditOrigin origin);

// SingModeBtn (0) or DiscoModeBtn (1): the scene, manual mode, slot 86, and
// the panel on screen selected and refreshed again.
void SingModeBtnClick(ChannelPanels& panels, QWidget* sceneButton);
