// CRecordingDialogService: a dialog service for tests. It installs itself for its
// lifetime, records every message box and file dialog asked of it and answers from
// queues that the test fills; with an empty queue a box answers as if dismissed and a
// file dialog as if cancelled. Thread-safe.
#pragma once

#include "platform/qt/CDialogService.h"

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

struct RecordedMessageBox {
    CString text;
    CString caption;
    unsigned int type; // MB_ values
};

struct RecordedFileDialog {
    bool save; // false: an open dialog
    CString title;
    CString filter;
    CString initialName;
    CString defaultExtension; // empty for open dialogs
    unsigned int flags;       // OFN_ values; 0 for open dialogs
};

class CRecordingDialogService : public CDialogService {
public:
    CRecordingDialogService();
    ~CRecordingDialogService() override;

    CRecordingDialogService(const CRecordingDialogService&) = delete;
    CRecordingDialogService& operator=(const CRecordingDialogService&) = delete;

    int MessageBox(const CString& text, const CString& caption, unsigned int type) override;
    bool GetOpenFileName(const CString& title, const CString& filter, const CString& initialName,
                         CString& path) override;
    bool GetSaveFileName(const CString& title, const CString& filter, const CString& initialName,
                         const CString& defaultExtension, unsigned int flags,
                         CString& path) override;

    // The next message box answers answer (IDOK, IDCANCEL, IDYES or IDNO).
    void QueueAnswer(int answer);
    // The next file dialog ends with OK on path.
    void QueueFile(const CString& path);
    // The next file dialog is cancelled.
    void QueueCancel();

    std::vector<RecordedMessageBox> MessageBoxes() const;
    // The texts of the message boxes, in the order they were shown.
    std::vector<CString> Texts() const;
    std::vector<RecordedFileDialog> FileDialogs() const;
    // Forgets what was recorded and what was queued.
    void Clear();

private:
    bool AnswerFileDialog(RecordedFileDialog request, CString& path);

    mutable std::mutex m_mutex;
    std::deque<int> m_answers;
    std::deque<std::optional<CString>> m_files; // nullopt: Cancel
    std::vector<RecordedMessageBox> m_boxes;
    std::vector<RecordedFileDialog> m_fileDialogs;
};
