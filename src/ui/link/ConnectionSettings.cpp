/*
 * Binds the system page's host and port edits, serial port list and refresh button to the link
 * session held by the editor context. The constructor takes the controls from the panel binding
 * table; any of them may be absent, and each use checks for it. Typing in the edits pushes the
 * trimmed host and port to the session, picking a list entry sets the session's serial selection,
 * and refresh asks the context for the ports and refills the list.
 */
#include "ui/link/ConnectionSettings.h"

#include "editor/EditorContext.h"
#include "ui/binding/ChannelPanels.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

ConnectionSettings::ConnectionSettings(EditorContext& context, ChannelPanels& panels, QObject* parent)
    : QObject(parent), m_context(context)
{
    setObjectName(QStringLiteral("ConnectionSettings"));
    const ControlBindingTable::ConnectionControls& controls = panels.table().connection;
    m_host = controls.host;
    m_port = controls.port;
    m_ports = controls.serialPorts;
    // textEdited fires only on user typing, so setText in setTcpTarget does not come back through
    // targetEdited.
    for (QLineEdit* e : {m_host.data(), m_port.data()})
        if (e)
            connect(e, &QLineEdit::textEdited, this, &ConnectionSettings::targetEdited);
    if (m_ports)
        connect(m_ports, &QComboBox::activated, this,
                [this](int index) { m_context.session().setSerialSelection(index); });
    if (QAbstractButton* refresh = controls.refresh)
        connect(refresh, &QAbstractButton::clicked, this, &ConnectionSettings::ComRefreshBtnClick);
}

QString ConnectionSettings::host() const { return m_host ? m_host->text().trimmed() : QString(); }

QString ConnectionSettings::port() const { return m_port ? m_port->text().trimmed() : QString(); }

void ConnectionSettings::setTcpTarget(const QString& host, const QString& port)
{
    if (m_host)
        m_host->setText(host);
    if (m_port)
        m_port->setText(port);
    // The untrimmed arguments go to the session here, unlike targetEdited, which trims.
    m_context.session().setTcpTarget(host, port);
}

void ConnectionSettings::targetEdited()
{
    m_context.session().setTcpTarget(host(), port());
}

void ConnectionSettings::showSerialPorts()
{
    if (!m_ports)
        return;
    LinkSession& s = m_context.session();
    // The list's signals are silenced while it is cleared and refilled.
    const QSignalBlocker block(m_ports);
    m_ports->clear();
    m_ports->addItems(s.serialPorts());
    m_ports->setCurrentIndex(s.serialSelection());
}

void ConnectionSettings::ComRefreshBtnClick()
{
    // The ports are stored in the session first, and the list then shows the session's copy and
    // selection.
    m_context.session().setSerialPorts(m_context.listSerialPorts());
    showSerialPorts();
}
