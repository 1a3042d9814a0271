#pragma once
// What the link session asks of the windows.  The editor's main window
// implements it; tests record the calls; the command-line client leaves it
// out (every call is optional).

class SessionUi {
public:
    virtual ~SessionUi() = default;

    // Every control from the images (RefreshControls with the all-modules
    // code), the mode lists included.  The first-connection checks are not
    // part of it: the session calls checkLockScreen() for those.
    virtual void refreshAll() {}
    // The panel on screen is selected again and its module refreshed.
    virtual void selectPanelAgain() {}
    // The main window is made visible.
    virtual void showMainWindow() {}
    // Once per connection, right after its first going-online: ask for the
    // panel password when the box's panel lock is on.
    virtual void checkLockScreen() {}
    // Hides the command entry of the link area ("运行：" and its edit).
    virtual void hideCommandEntry() {}
    // A mode save was confirmed: refill the full-mode list (hint false) or
    // both hint-mode lists (hint true) from the names, keeping the selection.
    virtual void rebuildModeLists(bool hint) { (void)hint; }
    // The next message box closes by itself after `ms` milliseconds.
    virtual void armMessageAutoClose(int ms) { (void)ms; }
};
