#pragma once
// "与设备比较" / "Compare with box": every parameter whose value differs
// between the box (the store, as last read and edited) and a whole-device
// mode file, or a snapshot of the box the user took earlier.  One row per
// parameter: name, value in the box, value in the file, a tick (ticked); a
// filter by channel.  "发送所选到设备" / "Send chosen to box" sends only the
// ticked values, as one undo step, and says how many packets that took
// against the full upload.

#include "model/ParameterStore.h"

#include <QDialog>
#include <QList>

#include <memory>

class EditorContext;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class CompareWindow : public QDialog {
    Q_OBJECT
public:
    CompareWindow(EditorContext& context, QWidget* parent = nullptr);
    ~CompareWindow() override;

    // Lists the mode files and the snapshot as sources; chooses `fileName`
    // (a listed mode name) when given, else keeps the choice.
    void refreshSources(const QString& fileName = {});
    // Compares with a mode file by its listed name; false (and a message in
    // the window) when it cannot be read or is damaged.
    bool compareWithFile(const QString& name);
    // Keeps the store as the snapshot and compares with it.
    void takeSnapshot();
    bool compareWithSnapshot();

    // The channel filter: -1 every channel, else a module.
    void setChannelFilter(int module);
    // The addresses of the rows shown, and of the ticked ones.
    QList<int> shown() const;
    QList<int> ticked() const;
    void setTicked(int address, bool on);
    // Every differing address, whatever the filter.
    const QList<int>& differing() const { return m_differing; }

    // Sends the ticked rows; returns the packets that took (0 off line).
    int sendChosen();

    QString statusText() const;
    QTreeWidget* list() const { return m_list; }
    QComboBox* sourceBox() const { return m_source; }
    QComboBox* channelBox() const { return m_channel; }
    QPushButton* sendButton() const { return m_send; }

    void translate(int languageFlag);

private:
    void sourceChosen(int index);
    void compare(const ParameterImage& other, const QString& sourceName);
    void fillRows();
    void fillChannels();

    EditorContext& m_context;
    std::unique_ptr<ParameterImage> m_other;
    std::unique_ptr<ParameterImage> m_snapshot;
    QString m_snapshotTime;
    QString m_sourceName;
    QList<int> m_differing;
    QList<int> m_unticked;
    int m_filter = -1;
    bool m_filling = false;
    QComboBox* m_source = nullptr;
    QPushButton* m_takeSnapshot = nullptr;
    QComboBox* m_channel = nullptr;
    QLabel* m_channelLabel = nullptr;
    QLabel* m_sourceLabel = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_send = nullptr;
};
