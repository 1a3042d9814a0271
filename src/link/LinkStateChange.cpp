// DisCheckWindow: every state change of the link, by name (LinkEvent).
//
//   GoOnline       transfer finished: online
//   ReloadAll      reload everything after a full mode recall
//   ModeSaved      full mode save confirmed (notice)
//   ReadAll        the box answered the search: full read
//   PasswordChanged  panel password changed (notice)
//   DownloadAll    write everything (only online)
//   Offline        link lost or closed
//   DownloadHint   write the hint modules (only online)
//   SearchFailed   offline after a failed search or transfer
//   ReloadHint     reload the hint modules after a hint recall
//   HintModeSaved  hint mode save confirmed (notice)
//
// The session keeps no look of its own: the windows derive the label's
// colour, the connected picture and the link buttons from phase() and
// established().

#include "link/LinkSession.h"

#include "common/BilingualTexts.h"
#include "common/DialogService.h"
#include "common/Language.h"
#include "link/SessionUi.h"
#include "link/Transport.h"

namespace {
const QString kOnlineCn = Texts::LinkOnline.chinese();
const QString kOnlineEn = Texts::LinkOnline.english();
const QString kOfflineCn = Texts::LinkOffline.chinese();
const QString kOfflineEn = Texts::LinkOffline.english();
const QString kLoadingCn = Texts::LinkLoading.chinese();
const QString kLoadingEn = Texts::LinkLoading.english();
const QString kDownloadCn = Texts::LinkDownloading.chinese();
const QString kDownloadEn = Texts::LinkDownloading.english();
} // namespace

void LinkSession::startTransfer(int stepPos, int stepEnd, TransferDirection direction,
                                const QString& cn, const QString& en)
{
    m_timer1.stop();
    m_timer2.start();
    m_holdTimer.stop();
    if (!cn.isEmpty())
        LinkLabelWindow(cn, en);
    m_values.SessionReady = false;
    m_transfer.start(stepPos, stepEnd, direction);
}

void LinkSession::DisCheckWindow(int uMode)
{
    if (IsLinkEvent(uMode))
        DisCheckWindow(LinkEvent(uMode));
}

void LinkSession::DisCheckWindow(LinkEvent event)
{
    switch (event) {
    case LinkEvent::GoOnline:
        goOnline();
        break;
    case LinkEvent::ReloadAll:
        startTransfer(0, kFullReadEnd, TransferDirection::Read, kLoadingCn, kLoadingEn);
        break;
    case LinkEvent::ReloadHint:
        startTransfer(kHintFirstPosition, kHintEnd, TransferDirection::Read, kLoadingCn, kLoadingEn);
        break;
    case LinkEvent::ReadAll:
        // The read waits for its first step like for every other one.
        startTransfer(0, kFullReadEnd, TransferDirection::Read, QString(), QString());
        setEstablished(false);
        LinkLabelWindow(Texts::LinkConnecting.chinese(), Texts::LinkConnecting.english());
        break;
    case LinkEvent::DownloadAll:
        if (m_values.SessionReady)
            startTransfer(0, kFullWriteEnd, TransferDirection::Write, kDownloadCn, kDownloadEn);
        break;
    case LinkEvent::DownloadHint:
        if (m_values.SessionReady)
            startTransfer(kHintFirstPosition, kHintEnd, TransferDirection::Write, kDownloadCn, kDownloadEn);
        break;
    case LinkEvent::ModeSaved:
    case LinkEvent::HintModeSaved: {
        if (m_ui)
            m_ui->rebuildModeLists(event == LinkEvent::HintModeSaved);
        m_values.SessionReady = true;
        LinkLabelWindow(kOnlineCn, kOnlineEn);
        setEstablished(true);
        const int lang = m_languageFlag;
        showNotice([this, lang] {
            m_dialogs.inform(Texts::SaveSuccess.pick(lang), Texts::NoticeCaption.pick(lang));
        });
        break;
    }
    case LinkEvent::PasswordChanged: {
        const int lang = m_languageFlag;
        showNotice([this, lang] {
            // The timed close is armed right before its box comes up.
            if (m_ui)
                m_ui->armMessageAutoClose(2000);
            ShowNotice(m_dialogs, lang, Texts::PasswordChanged);
        });
        break;
    }
    case LinkEvent::Offline:
    case LinkEvent::SearchFailed:
        goOffline(event);
        break;
    default:
        return;
    }
    updatePhase();
    emit linkEvent(event);
}

void LinkSession::showNotice(std::function<void()> show)
{
    // A modal notice never runs inside a tick of the link's timers: it waits
    // for the event loop once the tick has returned.  Raised by the user's
    // own action it comes up at once.
    if (m_tickDepth > 0 && m_postNotice)
        m_postNotice(std::move(show));
    else
        show();
}

void LinkSession::goOnline()
{
    const int scene = m_store.get(0, 86);
    m_selection.OutputScene = scene >= 1 ? SceneDisco : SceneSing;  // above 1 counts as 1
    if (m_values.FirstConnectRefresh == 0)
        m_values.FirstConnectRefresh = 1;
    if (m_ui) {
        m_ui->refreshAll();
        m_ui->selectPanelAgain();
    }
    m_values.SessionReady = true;
    setReason(QString(), QString());
    LinkLabelWindow(kOnlineCn, kOnlineEn);
    copyStatus(false);
    if (m_ui)
        m_ui->showMainWindow();
    m_holdTimer.start();
    setEstablished(true);
    if (m_values.FirstConnectRefresh == 1) {
        m_values.FirstConnectRefresh = 2;
        if (m_ui)
            m_ui->checkLockScreen();
    }
}

void LinkSession::stopLinkTimers()
{
    m_timer1.stop();
    m_timer2.stop();
    m_holdTimer.stop();
    m_transfer.stop();
    m_writer.stopWaiting();
}

void LinkSession::setReason(const QString& chinese, const QString& english)
{
    if (m_indication.reasonChinese == chinese && m_indication.reasonEnglish == english)
        return;
    m_indication.reasonChinese = chinese;
    m_indication.reasonEnglish = english;
    emit indicationChanged();
    emit linkReasonChanged();
}

void LinkSession::noteOfflineReason()
{
    const QString lostCn = std::exchange(m_lostChinese, {});
    const QString lostEn = std::exchange(m_lostEnglish, {});
    if (!lostEn.isEmpty()) {
        setReason(Texts::LinkReasonLost.chinese().arg(lostCn), Texts::LinkReasonLost.english().arg(lostEn));
        return;
    }
    if (m_timer1.isActive()) {
        // The search found nothing: what it tried, and a network address
        // that could not be used.
        QString cn = m_searchTried.isEmpty()
            ? Texts::LinkReasonNothingToTry.chinese()
            : Texts::LinkReasonNoAnswer.chinese().arg(m_searchTried.join(QStringLiteral("、")));
        QString en = m_searchTried.isEmpty()
            ? Texts::LinkReasonNothingToTry.english()
            : Texts::LinkReasonNoAnswer.english().arg(m_searchTried.join(QStringLiteral(", ")));
        if (m_tried[size_t(LinkType::Tcp)] && !tcpTargetValid()) {
            cn += QStringLiteral("；") + Texts::LinkReasonBadTcpTarget.chinese().arg(tcpTarget());
            en += QStringLiteral(". ") + Texts::LinkReasonBadTcpTarget.english().arg(tcpTarget());
        }
        setReason(cn, en);
        return;
    }
    if (m_timer2.isActive()) {
        if (m_transfer.gaveUpOnBrokenAnswers())
            setReason(Texts::LinkReasonTransferBroken.chinese(), Texts::LinkReasonTransferBroken.english());
        else
            setReason(Texts::LinkReasonTransferSilent.chinese().arg(m_transfer.StepPos).arg(m_transfer.StepEnd),
                      Texts::LinkReasonTransferSilent.english().arg(m_transfer.StepPos).arg(m_transfer.StepEnd));
        return;
    }
    if (m_writer.PendingConfirm) {
        setReason(Texts::LinkReasonNoConfirm.chinese(), Texts::LinkReasonNoConfirm.english());
        return;
    }
    setReason(Texts::LinkReasonSilentOnline.chinese(), Texts::LinkReasonSilentOnline.english());
}

void LinkSession::goOffline(LinkEvent event)
{
    noteOfflineReason();
    stopLinkTimers();
    m_values.SendSuppressed = false;
    if (event == LinkEvent::Offline) {
        m_values.SessionReady = false;
        LinkLabelWindow(kOfflineCn, kOfflineEn);
        copyStatus(false);
    } else {
        LinkLabelWindow(kOfflineCn, kOfflineEn);
        m_status.linkLabel = linkLabelCaption();
        if (Transport* tcp = transport(LinkType::Tcp))
            tcp->close();
        copyStatus(false);
    }
    setEstablished(false);
}

void LinkSession::onTransportLost(LinkType link, const QString& reason)
{
    if (link != m_values.linkType) {
        emit historyLine(reason);
        return;
    }
    if (m_timer1.isActive()) {
        // Whatever came over the lost link does not count as the box's answer.
        m_flags.DeviceAnswered = false;
        emit historyLine(reason + QStringLiteral(" (no answer to this probe)"));
        return;
    }
    m_lostChinese = reason;  // the transport's own words
    m_lostEnglish = reason;
    if (m_timer2.isActive() || m_transfer.running()) {
        emit historyLine(reason + QStringLiteral(": transfer ended, off line"));
        m_transfer.stop();
        m_flags.transferState = TransferState::Idle;
        DisCheckWindow(LinkEvent::SearchFailed);
        return;
    }
    if (m_values.SessionReady || m_holdTimer.isActive()) {
        emit historyLine(reason + QStringLiteral(": off line"));
        DisCheckWindow(LinkEvent::Offline);
        return;
    }
    m_lostChinese.clear();
    m_lostEnglish.clear();
    emit historyLine(reason);
}
