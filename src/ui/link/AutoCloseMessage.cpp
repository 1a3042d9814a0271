/*
 * Watches for the next new top-level window after Arm and, once its delay has run out, either
 * closes it or presses Enter in it. Arm takes a snapshot of the existing top-level windows and
 * starts the clock's tick. Each tick picks or checks the target, rewrites its title with the
 * seconds left, and at zero posts the close or the key events. Every exit runs through Disarm,
 * which restores the saved title and stops the clock. The clock is either a QTimer-based one owned
 * here or one passed in from outside.
 */
#include "ui/link/AutoCloseMessage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

namespace {

// Saved titles are cut to this many characters before the countdown prefix is put in front.
constexpr int kCaptionLimit = 500;

qint64 MonotonicMs()
{
    // The static is started on first use and shared by every TimerMessageClock, so readings are
    // only meaningful as differences.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

TimerMessageClock::TimerMessageClock() = default;
TimerMessageClock::~TimerMessageClock() = default;

qint64 TimerMessageClock::nowMs() const { return MonotonicMs(); }

void TimerMessageClock::start(int intervalMs, std::function<void()> tick)
{
    // A second start destroys the earlier timer through the unique_ptr. The connection's context
    // is the timer itself, so the tick dies with it.
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(intervalMs);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), std::move(tick));
    m_timer->start();
}

void TimerMessageClock::stop()
{
    // The tick may be running inside the timer's own signal.
    if (m_timer) {
        m_timer->stop();
        // The pointer is released first, so running() reports false at once while deletion waits
        // for the event loop.
        m_timer.release()->deleteLater();
    }
}

bool TimerMessageClock::running() const { return m_timer && m_timer->isActive(); }

void ManualMessageClock::start(int intervalMs, std::function<void()> tick)
{
    m_interval = intervalMs;
    m_tick = std::move(tick);
}

void ManualMessageClock::stop() { m_tick = nullptr; }

void ManualMessageClock::step()
{
    // Time moves before the tick, so the tick sees the new time: from 1000000 with a 100 ms
    // interval, the first step reads 1000100.
    m_now += m_interval;
    if (m_tick) {
        const auto tick = m_tick;  // the tick may stop the clock
        tick();
    }
}

AutoCloseMessage::AutoCloseMessage(MessageClock* clock, QObject* parent) : QObject(parent)
{
    // With no clock given, m_clock points into m_ownClock, which lives exactly as long as this
    // object.
    if (!clock) {
        m_ownClock = std::make_unique<TimerMessageClock>();
        clock = m_ownClock.get();
    }
    m_clock = clock;
}

AutoCloseMessage::~AutoCloseMessage() { Disarm(); }

QString AutoCloseMessage::CountdownCaption(int seconds, const QString& caption)
{
    // For seconds 3 and caption "Info" this gives "(3)  Info": arg with width 2 pads the single
    // space to two.
    return QStringLiteral("(%1)%2%3").arg(seconds).arg(QStringLiteral(" "), 2).arg(caption);
}

void AutoCloseMessage::Arm(int delayMs, bool countdown, bool confirm)
{
    // Disarm comes first, so an earlier target gets its title back before the new snapshot is
    // taken.
    Disarm();
    // Every top-level window there is now, shown or not, enabled or not.
    m_known.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        m_known << QPointer<QWidget>(w);
    m_haveKnown = true;
    if (!m_clock->running())
        m_clock->start(kTickMs, [this] { tick(); });
    m_noted = m_clock->nowMs();
    m_delay = delayMs;
    m_countdown = countdown;
    m_confirm = confirm;
}

void AutoCloseMessage::Disarm()
{
    if (m_target)
        m_target->setWindowTitle(m_savedCaption);
    m_clock->stop();
    m_target = nullptr;
    m_known.clear();
    m_haveKnown = false;
    m_savedCaption.clear();
    m_delay = 0;
    m_lastCount = 0;
}

bool AutoCloseMessage::findTarget()
{
    QWidget* active = QApplication::activeWindow();
    QWidget* modal = QApplication::activeModalWidget();
    // Only a window outside the snapshot that is the active window or the active modal widget
    // qualifies; the first match wins.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        if (m_known.contains(QPointer<QWidget>(w)))
            continue;
        if (w != active && w != modal)
            continue;
        m_target = w;
        // The delay is restarted here, so it counts from the moment the box appears, not from Arm.
        m_noted = m_clock->nowMs();
        m_savedCaption = w->windowTitle().left(kCaptionLimit);
        m_lastCount = 0;
        return true;
    }
    return false;
}

void AutoCloseMessage::tick()
{
    if (!m_target) {
        // The search runs only when there is no target; if nothing new is there at this tick, the
        // watch ends.
        if (!m_haveKnown || !findTarget()) {
            Disarm();
            return;
        }
    }
    QWidget* target = m_target;
    // m_target is a QPointer, so a destroyed target reads as null here.
    if (!target || !target->isVisible() || !target->isEnabled()) {
        Disarm();
        return;
    }
    // With a delay of 3000 ms, a tick 100 ms after the target was found gives 2899, and at exactly
    // 3000 ms it gives -1, which fires.
    const qint64 remaining = m_delay - (m_clock->nowMs() - m_noted) - 1;
    if (remaining <= 0) {
        if (m_confirm) {
            // The events are posted, not sent, so they reach the box through its own event loop
            // after this tick returns.
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
        } else {
            QMetaObject::invokeMethod(target, &QWidget::close, Qt::QueuedConnection);
        }
        // The title is restored here, before the queued close or key events are handled.
        Disarm();
        return;
    }
    if (m_countdown) {
        const int seconds = int((remaining + 1000) / 1000);
        // With 2899 ms left, (2899+1000)/1000 gives 3. The title is rewritten only when this
        // whole-second count changes, not every 100 ms.
        if (seconds != m_lastCount) {
            target->setWindowTitle(CountdownCaption(seconds, m_savedCaption));
            m_lastCount = seconds;
        }
    }
}
