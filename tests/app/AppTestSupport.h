// Support of the shell's tests: the test program's folder stands in for the program's
// folder, so each test writes the Param.ini it needs there (and removes it again); the
// connection globals that the tests change are restored; Qt events are run while the
// tests wait.
#pragma once

#include "tests/platform/WaitLimit.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <string>

// Counts the window messages of one number that reach the object it filters.
class CMessageCounter : public QObject {
public:
    explicit CMessageCounter(unsigned int message) : m_nMessage(message) {}

    bool eventFilter(QObject* target, QEvent* event) override;
    int Count() const { return m_nCount; }

private:
    unsigned int m_nMessage;
    int m_nCount = 0;
};

// Writes contents as <test program folder>/Param.ini; removed when the guard goes.
class CParamIniFile {
public:
    CParamIniFile();
    ~CParamIniFile();
    CParamIniFile(const CParamIniFile&) = delete;
    CParamIniFile& operator=(const CParamIniFile&) = delete;

    void Write(const std::string& contents) const;
    bool Exists() const;

private:
    std::string m_path;
};

// The connection and language globals as they were; restored on destruction.
class CSavedAppGlobals {
public:
    CSavedAppGlobals();
    ~CSavedAppGlobals();
    CSavedAppGlobals(const CSavedAppGlobals&) = delete;
    CSavedAppGlobals& operator=(const CSavedAppGlobals&) = delete;

private:
    unsigned short m_connectType;
    unsigned int m_lanIp;
    unsigned short m_port;
    unsigned int m_language;
};

// Points the link at a simulated instrument on 127.0.0.1:port over the LAN and writes into
// ini the settings that connect at start-up, with the data poll every intervalMs
// milliseconds (0: the program's default poll).
void ConnectAtStartTo(const CParamIniFile& ini, unsigned short port, int intervalMs = 0);

// Runs command (File > New, say) while the kind chooser it opens picks the kind named
// docName and closes with OK; false when no chooser came up or it holds no such kind.
bool RunChoosingKind(const std::function<void()>& command, const QString& docName);

// Runs Qt events until condition holds or limit has passed; false on the limit.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);
// Runs Qt events for the whole period.
void PumpFor(std::chrono::milliseconds period);
