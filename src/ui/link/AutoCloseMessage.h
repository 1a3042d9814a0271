#pragma once
// The timed message: closes, or confirms, the next modal message box by
// itself after a delay, optionally counting the seconds down in its caption.
//
//   Arm(delay, countdown, confirm)   right before a message box is shown:
//                                    remembers every top-level window there is
//   tick (every 100 ms)              the first new, visible, enabled and active
//                                    top-level window becomes the target; then
//                                    "(3)  caption", "(2)  caption", ... and at
//                                    the end a close request (or Enter with the
//                                    confirm switch)
//   Disarm                           the target's caption back, the tick
//                                    stopped, everything forgotten
//
// Every path ends in Disarm: no target at the first tick, the target hidden,
// disabled or gone, the delay run out, a new Arm.  Time and ticks come from
// a MessageClock: the program's runs on a QTimer and the monotonic clock,
// tests step a ManualMessageClock by 100 ms at a time.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QTimer;

class MessageClock {
public:
    virtual ~MessageClock() = default;
    // Milliseconds on a monotonic clock.
    virtual qint64 nowMs() const = 0;
    // Calls `tick` every intervalMs until stop().
    virtual void start(int intervalMs, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
};

// The program's clock: a QTimer (it fires inside a modal box's own event
// loop, which is how the box gets closed) and the monotonic clock.
class TimerMessageClock : public MessageClock {
public:
    TimerMessageClock();
    ~TimerMessageClock() override;
    qint64 nowMs() const override;
    void start(int intervalMs, std::function<void()> tick) override;
    void stop() override;
    bool running() const override;

private:
    std::unique_ptr<QTimer> m_timer;
};

// A clock the tests move: step() advances the time by the interval and
// runs one tick while started.
class ManualMessageClock : public MessageClock {
public:
    qint64 nowMs() const override { return m_now; }
    void start(int intervalMs, std::function<void()> tick) override;
    void stop() override;
    bool running() const override { return bool(m_tick); }
    void step();
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            step();
    }

private:
    qint64 m_now = 1000000;
    int m_interval = 100;
    std::function<void()> m_tick;
};

class AutoCloseMessage : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 100;

    // Uses its own TimerMessageClock unless one is given (not owned).
    explicit AutoCloseMessage(MessageClock* clock = nullptr, QObject* parent = nullptr);
    ~AutoCloseMessage() override;

    void Arm(int delayMs, bool countdown, bool confirm);
    void Disarm();

    bool armed() const { return m_delay > 0 || m_clock->running(); }
    QWidget* target() const { return m_target; }
    int lastShownCount() const { return m_lastCount; }

    // The caption shown with `seconds` left: "(%d)%2s%s".
    static QString CountdownCaption(int seconds, const QString& caption);

private:
    void tick();
    bool findTarget();

    std::unique_ptr<MessageClock> m_ownClock;
    MessageClock* m_clock = nullptr;
    QList<QPointer<QWidget>> m_known;
    bool m_haveKnown = false;
    QPointer<QWidget> m_target;
    QString m_savedCaption;
    qint64 m_noted = 0;
    int m_delay = 0;
    bool m_countdown = false;
    bool m_confirm = false;
    int m_lastCount = 0;
};
