#pragma once
// The channel whose EQ the page on screen shows, as a device module: the
// panel's template module mapped through the selection (the chosen
// microphone, effect, output and scene, hint channel).

#include "model/ChannelSelection.h"

#include <QStringList>

// The device module of the EQ on screen; -1 when the page has no EQ bands.
int EqModuleOnScreen(const ChannelSelection& selection);

// The names under which a module is found in a filter file's "Channel:"
// lines: its key ("MainL.Disco"), the key without the scene ("MainL") and
// the short names of PC equalisers ("L").
QStringList EqChannelNamesOf(int module);
