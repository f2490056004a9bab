#include "platform/qt/CIdleTick.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Watches every event of the user-interface thread: the refresh runs a period after the
// program has done something, and again while it goes on doing things; a tick that finds
// nothing done since the last refresh stops the timer until the next event.
class CIdleClock : public QObject {
public:
    explicit CIdleClock(QCoreApplication& application) : QObject(&application) {
        m_timer.setInterval(CIdleTick::kPeriodMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { OnTick(); });
        application.installEventFilter(this);
    }

    void Join(QObject& owner, std::function<void()> refresh) {
        m_refreshes.push_back({&owner, std::move(refresh)});
        NoteActivity();
    }

    void Leave(QObject& owner) {
        std::erase_if(m_refreshes, [&owner](const Refresh& joined) {
            return joined.owner == nullptr || joined.owner.data() == &owner;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent*) override {
        if (watched != &m_timer) {
            NoteActivity();
        }
        return false;
    }

private:
    struct Refresh {
        QPointer<QObject> owner;
        std::function<void()> run;
    };

    void NoteActivity() {
        m_bActive = true;
        if (!m_timer.isActive()) {
            m_timer.start();
        }
    }

    void OnTick() {
        if (!m_bActive) {
            m_timer.stop();
            return;
        }
        m_bActive = false;
        // A refresh may make or close windows: the list is walked as it stood.
        const std::vector<Refresh> refreshes = m_refreshes;
        for (const Refresh& refresh : refreshes) {
            if (refresh.owner != nullptr) {
                refresh.run();
            }
        }
    }

    QTimer m_timer;
    bool m_bActive = false;
    std::vector<Refresh> m_refreshes;
};

CIdleClock& Clock() {
    static QPointer<CIdleClock> clock;
    if (clock == nullptr) {
        clock = new CIdleClock(*QCoreApplication::instance());
    }
    return *clock;
}

} // namespace

void CIdleTick::Join(QObject& owner, std::function<void()> refresh) {
    Clock().Join(owner, std::move(refresh));
}

void CIdleTick::Leave(QObject& owner) {
    Clock().Leave(owner);
}
