#pragma once
// What the link tells the windows beyond its phase: the link label's texts
// in both languages, why it went off line, and the status dialog's values.
// Plain state; the session changes it and signals the change.  How it looks
// (colours, pictures, which button is pressed) is the windows' business.

#include "common/BilingualTexts.h"
#include "common/Language.h"

#include <QString>

// The user's two link actions (LinkBtn, UnLinkBtn): search, disconnect.
enum class LinkButton { Link, UnLink };

struct LinkIndication {
    // LinkLabelWindow(uCStr, uEnStr): the label shows one language and keeps
    // the other in its hint.
    QString chinese = Texts::LinkOffline.chinese();
    QString english = Texts::LinkOffline.english();
    // Why the link went off line the last time (empty once a search starts
    // or the link is online, and after the user's own disconnect).
    QString reasonChinese;
    QString reasonEnglish;

    QString caption(int languageFlag) const { return Pick(languageFlag, chinese, english); }
    QString hint(int languageFlag) const { return Pick(languageFlag, english, chinese); }
    QString reason(int languageFlag) const { return Pick(languageFlag, reasonChinese, reasonEnglish); }
};

// The status dialog ("设备状态").
struct StatusDialogValues {
    QString linkLabel = Texts::LinkOffline.chinese();  // copy of the link label's text
    QString linkTypeLabel = QStringLiteral("COM1");    // "  USB", the port name or "Network"
    int progress = 20;                                 // percent
    bool visible = false;
};

// Where the session is, derived from its timers and flags.
enum class LinkPhase { Offline, Searching, Reading, Writing, Online, Confirming };

inline const char* LinkPhaseName(LinkPhase p)
{
    switch (p) {
    case LinkPhase::Offline: return "offline";
    case LinkPhase::Searching: return "searching";
    case LinkPhase::Reading: return "reading";
    case LinkPhase::Writing: return "writing";
    case LinkPhase::Online: return "online";
    case LinkPhase::Confirming: return "confirming";
    }
    return "?";
}
