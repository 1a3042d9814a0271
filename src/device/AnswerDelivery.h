#pragma once
// How the box's servers hand answers to their peer: at once, or after the
// box's answer delay.  Answers delayed across a reconnect are dropped, so a
// late answer never reaches the next client: the server bumps `generation`
// whenever its peer changes.

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <vector>

template <class WriteFrames>
void DeliverAnswers(QObject* owner, int delayMs, const quint64& generation,
                    std::vector<QByteArray> answers, WriteFrames writeFrames)
{
    if (answers.empty())
        return;
    if (delayMs <= 0) {
        writeFrames(answers);
        return;
    }
    const quint64 sentFor = generation;
    QTimer::singleShot(delayMs, owner,
                       [&generation, sentFor, answers = std::move(answers), writeFrames] {
                           if (generation == sentFor)
                               writeFrames(answers);
                       });
}
