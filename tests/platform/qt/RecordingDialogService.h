// CRecordingDialogService: a dialog service for tests. It installs itself for its
// lifetime, records every message box and common dialog asked of it and answers from
// queues that the test fills; with an empty queue a box answers as if dismissed and any
// other dialog as if cancelled. Thread-safe.
#pragma once

#include "platform/qt/CDialogService.h"

#include <QFont>

#include <deque>
#include <functional>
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

struct RecordedFontDialog {
    QFont font;      // the font the dialog started at
    COLORREF colour; // the text colour it started at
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
    bool PrintDlg(QPrinter& printer) override;
    bool ChooseColor(COLORREF& colour) override;
    bool ChooseFont(QFont& font, COLORREF& colour) override;

    // The next message box answers answer (IDOK, IDCANCEL, IDYES or IDNO).
    void QueueAnswer(int answer);
    // The next file dialog ends with OK on path.
    void QueueFile(const CString& path);
    // The next file dialog is cancelled.
    void QueueCancel();
    // The next print dialog ends with OK after setup has set the printer up (for example
    // to print into a PDF file).
    void QueuePrint(std::function<void(QPrinter&)> setup);
    // The next colour dialog ends with OK on colour.
    void QueueColor(COLORREF colour);
    // The next font dialog ends with OK on font and colour.
    void QueueFont(const QFont& font, COLORREF colour);

    std::vector<RecordedMessageBox> MessageBoxes() const;
    // The texts of the message boxes, in the order they were shown.
    std::vector<CString> Texts() const;
    std::vector<RecordedFileDialog> FileDialogs() const;
    int PrintDialogCount() const;
    // The colours the colour dialogs started at.
    std::vector<COLORREF> ColorDialogs() const;
    std::vector<RecordedFontDialog> FontDialogs() const;
    // Forgets what was recorded and what was queued.
    void Clear();

private:
    bool AnswerFileDialog(RecordedFileDialog request, CString& path);

    mutable std::mutex m_mutex;
    std::deque<int> m_answers;
    std::deque<std::optional<CString>> m_files; // nullopt: Cancel
    std::vector<RecordedMessageBox> m_boxes;
    std::vector<RecordedFileDialog> m_fileDialogs;
    std::deque<std::function<void(QPrinter&)>> m_prints;
    std::deque<COLORREF> m_colors;
    std::deque<RecordedFontDialog> m_fonts;
    int m_nPrintDialogs = 0;
    std::vector<COLORREF> m_colorDialogs;
    std::vector<RecordedFontDialog> m_fontDialogs;
};
