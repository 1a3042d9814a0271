#pragma once
// What the windows show of the link: the main window's link label, the
// "connected" picture and the link button pair, and the status dialog's
// values.  Plain state; the session changes it and signals the change.

#include "common/BilingualTexts.h"
#include "common/Language.h"

#include <QString>
#include <cstdint>

// Link label font colours (0xRRGGBB).
constexpr uint32_t kLinkColorSilver = 0xC0C0C0;  // searching, connecting, offline
constexpr uint32_t kLinkColorLime = 0x00FF00;    // online

enum class LinkButton { Link, UnLink };  // the button of the pair shown as pressed

struct LinkIndication {
    // LinkLabelWindow(uCStr, uEnStr): the label shows one language and keeps
    // the other in its hint.
    QString chinese = Texts::LinkOffline.chinese();
    QString english = Texts::LinkOffline.english();
    uint32_t color = kLinkColorSilver;
    bool connectedPicture = false;  // Image_PCLink
    LinkButton button = LinkButton::UnLink;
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
