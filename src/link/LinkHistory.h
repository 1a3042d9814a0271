#pragma once
// LinkHistory: the diagnostic lines of the link ("WRITE ERROR: ...",
// "Removal of ...", failed port openings).  The window shows it as a list;
// here it is only the bounded line store.  When the cap is reached the
// oldest lines are dropped, so a program left running for days keeps a
// fixed amount of history.

#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>

class Transport;

class LinkHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultCapacity = 2000;

    explicit LinkHistory(int capacity = kDefaultCapacity, QObject* parent = nullptr);

    // Appends a line (the newest is the last); drops the oldest beyond the cap.
    void AddToHistory(const QString& line);
    // The "Clear" button.
    void clear();

    // Routes a transport's historyLine signal here.
    void attach(Transport& transport);

    int capacity() const { return m_capacity; }
    int size() const { return int(m_lines.size()); }
    QStringList lines() const;
    QString lastLine() const { return m_lines.empty() ? QString() : m_lines.back(); }
    // Lines dropped at the cap since the last clear().
    qint64 droppedLines() const { return m_dropped; }

signals:
    void lineAdded(const QString& line);
    void cleared();

private:
    int m_capacity;
    std::deque<QString> m_lines;
    qint64 m_dropped = 0;
};
