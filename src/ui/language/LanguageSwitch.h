#pragma once
// The language switch over all windows.  Every switchable control carries
// the text of the language on screen as its caption and the other
// language's text in its Hint (controls the page builder makes carry the
// property "bilingual"); a switch exchanges the two in the main window and
// in the system, save and input panels, exactly once per change, then sets
// the fixed texts of the buttons that are not exchanged, the window
// captions, tells the windows that pick their texts by the language (menus,
// link label, status dialog), and remembers the choice in "mod.dat".

class ChannelPanels;
class QString;
class QWidget;

// Switches to languageFlag (1 Chinese, 0 English).  Returns false, changing
// and writing nothing, when that language is already on screen.
bool TranslateInterface(ChannelPanels& panels, int languageFlag);

// Start-up: reads "mod.dat" of the mode directory (and creates the mode
// folders), then switches to the language asked for on the command line
// (0 English, 1 Chinese) or else to the remembered one.  Returns the
// language on screen.
int ApplyStartupLanguage(ChannelPanels& panels, int commandLineLanguage = -1);

// Exchanges caption and Hint of the switchable controls of one window and
// sets its fixed texts for languageFlag (the window's own children only, not
// those of windows it owns).  Returns the number of controls exchanged.
int TranslateWindow(QWidget* window, int languageFlag);

// True for the controls whose texts the switch sets from its fixed table
// rather than by exchange.
bool HasFixedText(const QString& objectName);
