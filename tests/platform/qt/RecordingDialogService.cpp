#include "tests/platform/qt/RecordingDialogService.h"

CRecordingDialogService::CRecordingDialogService() {
    Install(this);
}

CRecordingDialogService::~CRecordingDialogService() {
    Install(nullptr);
}

int CRecordingDialogService::MessageBox(const CString& text, const CString& caption,
                                        unsigned int type) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_boxes.push_back({text, caption, type});
    if (m_answers.empty()) {
        return DismissedAnswer(type);
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

bool CRecordingDialogService::GetOpenFileName(const CString& title, const CString& filter,
                                              const CString& initialName, CString& path) {
    return AnswerFileDialog({false, title, filter, initialName, CString(), 0}, path);
}

bool CRecordingDialogService::GetSaveFileName(const CString& title, const CString& filter,
                                              const CString& initialName,
                                              const CString& defaultExtension, unsigned int flags,
                                              CString& path) {
    return AnswerFileDialog({true, title, filter, initialName, defaultExtension, flags}, path);
}

bool CRecordingDialogService::AnswerFileDialog(RecordedFileDialog request, CString& path) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_fileDialogs.push_back(std::move(request));
    if (m_files.empty()) {
        return false;
    }
    const std::optional<CString> answer = m_files.front();
    m_files.pop_front();
    if (!answer) {
        return false;
    }
    path = *answer;
    return true;
}

void CRecordingDialogService::QueueAnswer(int answer) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_answers.push_back(answer);
}

void CRecordingDialogService::QueueFile(const CString& path) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_files.emplace_back(path);
}

void CRecordingDialogService::QueueCancel() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_files.emplace_back(std::nullopt);
}

std::vector<RecordedMessageBox> CRecordingDialogService::MessageBoxes() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_boxes;
}

std::vector<CString> CRecordingDialogService::Texts() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    std::vector<CString> texts;
    for (const RecordedMessageBox& box : m_boxes) {
        texts.push_back(box.text);
    }
    return texts;
}

std::vector<RecordedFileDialog> CRecordingDialogService::FileDialogs() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_fileDialogs;
}

void CRecordingDialogService::Clear() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_answers.clear();
    m_files.clear();
    m_boxes.clear();
    m_fileDialogs.clear();
}
