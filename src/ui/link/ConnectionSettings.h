#pragma once
// The connection controls of the system page (page 7 of FormPageItem):
// host and port edits (IPstrEdit, IPPortStrEdit), the serial port list
// (ComComboBox1) and its refresh button (ComRefreshBtn), wired to the link
// session.  What is typed into the host and port edits is the session's TCP
// target; the chosen list entry is its serial selection.

#include <QObject>
#include <QPointer>

class ChannelPanels;
class EditorContext;
class QAbstractButton;
class QComboBox;
class QLineEdit;

class ConnectionSettings : public QObject {
    Q_OBJECT
public:
    ConnectionSettings(EditorContext& context, ChannelPanels& panels, QObject* parent = nullptr);

    // Fills the edits and makes them the session's target.
    void setTcpTarget(const QString& host, const QString& port);
    QString host() const;
    QString port() const;
    // The session's serial ports into the list (keeping the selection).
    void showSerialPorts();

private slots:
    void targetEdited();
    void ComRefreshBtnClick();

private:
    EditorContext& m_context;
    QPointer<QLineEdit> m_host;
    QPointer<QLineEdit> m_port;
    QPointer<QComboBox> m_ports;
};
