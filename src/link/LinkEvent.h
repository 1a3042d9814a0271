#pragma once
// The named state changes of the link.  Every change goes through
// LinkSession::DisCheckWindow; the numbers are the mode codes the link parts
// pass among themselves (and the tests use), the names are what the windows
// see through LinkSession::linkEvent and the editor context.

enum class LinkEvent : int {
    GoOnline = 1,         // a transfer finished: online
    ReloadAll = 2,        // re-read everything after a full mode recall
    ModeSaved = 3,        // a full mode save was confirmed
    ReadAll = 4,          // the box answered the search: full read
    PasswordChanged = 5,  // the panel password was changed (notice)
    DownloadAll = 6,      // write everything to the box (only online)
    Offline = 7,          // the link was lost or closed
    DownloadHint = 8,     // write the hint EQ modules (only online)
    SearchFailed = 9,     // offline after a failed search or transfer
    ReloadHint = 22,      // re-read the hint EQ modules after a hint recall
    HintModeSaved = 23,   // a hint mode save was confirmed
};

constexpr bool IsLinkEvent(int uMode)
{
    return (uMode >= 1 && uMode <= 9) || uMode == 22 || uMode == 23;
}

inline const char* LinkEventName(LinkEvent e)
{
    switch (e) {
    case LinkEvent::GoOnline: return "GoOnline";
    case LinkEvent::ReloadAll: return "ReloadAll";
    case LinkEvent::ModeSaved: return "ModeSaved";
    case LinkEvent::ReadAll: return "ReadAll";
    case LinkEvent::PasswordChanged: return "PasswordChanged";
    case LinkEvent::DownloadAll: return "DownloadAll";
    case LinkEvent::Offline: return "Offline";
    case LinkEvent::DownloadHint: return "DownloadHint";
    case LinkEvent::SearchFailed: return "SearchFailed";
    case LinkEvent::ReloadHint: return "ReloadHint";
    case LinkEvent::HintModeSaved: return "HintModeSaved";
    }
    return "?";
}
