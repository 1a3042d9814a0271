#pragma once
// The menu entries of the EQ exchange, for the device menu: import an EQ
// file into the channel on screen (the preview window), export the channel's
// EQ, copy it to other channels.  Their texts follow the language switch.

#include <QList>

class EditorContext;
class QAction;
class QObject;
class QWidget;

// Import, Export, Copy, in that order, owned by `window`, which also owns
// the windows they open.
QList<QAction*> CreateEqActions(EditorContext& context, QWidget* window);

// What the actions do, callable on their own.
void OpenEqImportWindow(EditorContext& context, QWidget* window);
void ExportEqOnScreen(EditorContext& context, QWidget* window);
void OpenCopyEqDialog(EditorContext& context, QWidget* window);
