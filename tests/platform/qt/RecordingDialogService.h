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
#include <utility>
#include <vector>

struct RecordedMessageBox {
    CString text;
    CString caption;
    unsigned int type; // MB_ values
};

// A file dialog as the service was asked to show it (the folder it starts in included).
using RecordedFileDialog = FileDialogRequest;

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
    bool PrintDlg(QPrinter& printer, CPrintInfo* pInfo) override;
    bool ChooseColor(COLORREF& colour) override;
    bool ChooseFont(QFont& font, COLORREF& colour) override;

    // The next message box answers answer (IDOK, IDCANCEL, IDYES or IDNO).
    void QueueAnswer(int answer);
    // The next file dialog ends with OK on path as typed, with the filter pair at
    // filterIndex (0-based) chosen.
    void QueueFile(const CString& path, int filterIndex = 0);
    // The next file dialog is cancelled.
    void QueueCancel();
    // The next print dialog ends with OK after setup has set the printer up (for example
    // to print into a PDF file), with the pages fromPage to toPage chosen (both 0: all
    // pages). A dialog that offers no range (Print Setup) takes no pages.
    void QueuePrint(std::function<void(QPrinter&)> setup, int fromPage = 0, int toPage = 0);
    // The next colour dialog ends with OK on colour.
    void QueueColor(COLORREF colour);
    // The next font dialog ends with OK on font and colour.
    void QueueFont(const QFont& font, COLORREF colour);

    std::vector<RecordedMessageBox> MessageBoxes() const;
    // The texts of the message boxes, in the order they were shown.
    std::vector<CString> Texts() const;
    std::vector<RecordedFileDialog> FileDialogs() const;
    int PrintDialogCount() const;
    // The first and last page each print dialog offered, in the order they were shown;
    // (0, 0) for one that offered no range.
    std::vector<std::pair<int, int>> PrintDialogPages() const;
    // The colours the colour dialogs started at.
    std::vector<COLORREF> ColorDialogs() const;
    std::vector<RecordedFontDialog> FontDialogs() const;
    // Forgets what was recorded and what was queued.
    void Clear();

protected:
    bool RunFileDialog(const FileDialogRequest& request, CString& path, int& filterIndex) override;

private:
    struct QueuedFile {
        CString path;
        int filterIndex;
    };
    struct QueuedPrint {
        std::function<void(QPrinter&)> setup;
        int fromPage;
        int toPage;
    };

    mutable std::mutex m_mutex;
    std::deque<int> m_answers;
    std::deque<std::optional<QueuedFile>> m_files; // nullopt: Cancel
    std::vector<RecordedMessageBox> m_boxes;
    std::vector<RecordedFileDialog> m_fileDialogs;
    std::deque<QueuedPrint> m_prints;
    std::deque<COLORREF> m_colors;
    std::deque<RecordedFontDialog> m_fonts;
    std::vector<std::pair<int, int>> m_printDialogPages;
    std::vector<COLORREF> m_colorDialogs;
    std::vector<RecordedFontDialog> m_fontDialogs;
};
