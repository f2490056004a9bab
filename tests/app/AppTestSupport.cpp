/*
 * Prepares the settings file and globals for a start-up and drives the Qt event loop from within a
 * test. The guards clean up in their destructors, so a test holds CSavedAppGlobals before calling
 * ConnectAtStartTo, which overwrites three of the four saved globals.
 */
#include "tests/app/AppTestSupport.h"

#include "app/IniProfile.h"
#include "platform/qt/CWindowMessageEvent.h"
#include "shared/SharedState.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <thread>

// A file left by an earlier run goes first; a failed remove, as when none exists, is ignored.
CParamIniFile::CParamIniFile() : m_path(ProgramFolder() + "/" + kParamIniName) {
    std::remove(m_path.c_str());
}

CParamIniFile::~CParamIniFile() {
    std::remove(m_path.c_str());
}

void CParamIniFile::Write(const std::string& contents) const {
    std::ofstream(m_path, std::ios::binary | std::ios::trunc) << contents;
}

bool CParamIniFile::Exists() const {
    return std::ifstream(m_path).good();
}

CSavedAppGlobals::CSavedAppGlobals()
    : m_connectType(g_nConnectType), m_lanIp(g_nLANIP), m_port(g_nPort), m_language(g_nLanguage) {}

CSavedAppGlobals::~CSavedAppGlobals() {
    g_nConnectType = m_connectType;
    g_nLANIP = m_lanIp;
    g_nPort = m_port;
    g_nLanguage = m_language;
}

// The condition is tested before the clock, so one that already holds succeeds even with a zero
// limit. The short sleep lets other threads run between rounds.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void PumpFor(std::chrono::milliseconds period) {
    PumpUntil([] { return false; }, period);
}

bool RunChoosingKind(const std::function<void()>& command, const QString& docName) {
    bool chosen = false;
    // Queued before command runs, because command blocks in the modal dialog's own event loop,
    // where this timer then fires.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* list =
            dialog != nullptr ? dialog->findChild<QListWidget*>(QStringLiteral("list")) : nullptr;
        if (list == nullptr) {
            return;
        }
        const QList<QListWidgetItem*> items = list->findItems(docName, Qt::MatchExactly);
        if (!items.isEmpty()) {
            list->setCurrentItem(items.front());
            chosen = true;
        }
        // Without a match Cancel closes the dialog, so that command can return.
        const char* button = chosen ? "1" : "2"; // OK, Cancel
        if (auto* close = dialog->findChild<QPushButton*>(QString::fromLatin1(button))) {
            close->click();
        }
    });
    command();
    return chosen;
}

void ConnectAtStartTo(const CParamIniFile& ini, unsigned short port, int intervalMs) {
    g_nConnectType = 1;
    g_nLANIP = 0x7F000001; // 127.0.0.1
    g_nPort = port;
    // An interval of 50 gives [Time] with Interval=50; 0 or less leaves the section out.
    const std::string poll =
        intervalMs > 0 ? "[Time]\nInterval=" + std::to_string(intervalMs) + "\n" : "";
    ini.Write(poll + "[Startup]\nhardwareCheck=1\n");
}

bool CMessageCounter::eventFilter(QObject* target, QEvent* event) {
    if (event->type() == CWindowMessageEvent::EventType() &&
        static_cast<CWindowMessageEvent*>(event)->Message() == m_nMessage) {
        ++m_nCount;
    }
    // The base class returns false, so a counted message still reaches its target.
    return QObject::eventFilter(target, event);
}
