/*
 * Keeps the link's diagnostic lines in a deque capped at the constructor's capacity (never below
 * 1), dropping and counting the oldest, and signals each addition and each clear.
 */
#include "link/LinkHistory.h"

#include "link/Transport.h"

LinkHistory::LinkHistory(int capacity, QObject* parent)
    : QObject(parent), m_capacity(capacity < 1 ? 1 : capacity)
{
}

void LinkHistory::AddToHistory(const QString& line)
{
    m_lines.push_back(line);
    // With capacity 2, a third line pops the first and the dropped count becomes 1.
    while (int(m_lines.size()) > m_capacity) {
        m_lines.pop_front();
        ++m_dropped;
    }
    emit lineAdded(line);
}

void LinkHistory::clear()
{
    m_lines.clear();
    m_dropped = 0;
    emit cleared();
}

void LinkHistory::attach(Transport& transport)
{
    connect(&transport, &Transport::historyLine, this, &LinkHistory::AddToHistory);
}

QStringList LinkHistory::lines() const
{
    QStringList out;
    out.reserve(int(m_lines.size()));
    for (const auto& l : m_lines)
        out << l;
    return out;
}
