/*
 * Plays the user's part in dialogs: a request is recorded first and then takes the front entry of
 * the queue for its kind. Nothing waits for an answer, so a test must queue before the code it
 * exercises opens the dialog. Order counts only within one kind, as each has its own queue. One
 * mutex guards the queues and the records, and the readers return copies that later dialogs do not
 * change.
 */
#include "tests/platform/qt/RecordingDialogService.h"

#include "platform/qt/CPrintInfo.h"

CRecordingDialogService::CRecordingDialogService() {
    Install(this);
}

// Installs null rather than an earlier service, so a recorder nested inside another does not put
// the outer one back.
CRecordingDialogService::~CRecordingDialogService() {
    Install(nullptr);
}

int CRecordingDialogService::MessageBox(const CString& text, const CString& caption,
                                        unsigned int type) {
    std::lock_guard<std::mutex> guard(m_mutex);
    // Recorded before the queue is looked at, so a box that gets no queued answer is listed too.
    m_boxes.push_back({text, caption, type});
    if (m_answers.empty()) {
        // The answer depends on type, since the box's buttons decide what dismissing it means.
        return DismissedAnswer(type);
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

bool CRecordingDialogService::RunFileDialog(const FileDialogRequest& request, CString& path,
                                            int& filterIndex) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_fileDialogs.push_back(request);
    if (m_files.empty()) {
        return false;
    }
    // Copied, because pop_front destroys the queued entry.
    const std::optional<QueuedFile> answer = m_files.front();
    m_files.pop_front();
    // A queued cancel uses up its place: after QueueCancel and QueueFile the first dialog fails
    // and the second succeeds. On failure path and filterIndex keep their values.
    if (!answer) {
        return false;
    }
    path = answer->path;
    filterIndex = answer->filterIndex;
    return true;
}

bool CRecordingDialogService::PrintDlg(QPrinter& printer, CPrintInfo* pInfo) {
    // The answer is moved out within the inner block so that the lock is released before setup
    // runs. The mutex is not recursive, so a setup that called back into this service would
    // otherwise deadlock.
    QueuedPrint answer;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_printDialogPages.emplace_back(pInfo != nullptr ? pInfo->GetMinPage() : 0,
                                        pInfo != nullptr ? pInfo->GetMaxPage() : 0);
        if (m_prints.empty()) {
            return false;
        }
        answer = std::move(m_prints.front());
        m_prints.pop_front();
    }
    // The function may be empty, and calling an empty std::function throws.
    if (answer.setup) {
        answer.setup(printer);
    }
    // A fromPage of 0 leaves the caller's range alone, as does a dialog without page information.
    if (pInfo != nullptr && answer.fromPage > 0) {
        pInfo->SetFromToPage(answer.fromPage, answer.toPage);
    }
    return true;
}

bool CRecordingDialogService::ChooseColor(COLORREF& colour) {
    std::lock_guard<std::mutex> guard(m_mutex);
    // The parameter serves both ways, so the starting colour must be stored before the answer
    // overwrites it.
    m_colorDialogs.push_back(colour);
    if (m_colors.empty()) {
        return false;
    }
    colour = m_colors.front();
    m_colors.pop_front();
    return true;
}

bool CRecordingDialogService::ChooseFont(QFont& font, COLORREF& colour) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_fontDialogs.push_back({font, colour});
    if (m_fonts.empty()) {
        return false;
    }
    // Both values are read before pop_front, which destroys the entry they come from.
    font = m_fonts.front().font;
    colour = m_fonts.front().colour;
    m_fonts.pop_front();
    return true;
}

void CRecordingDialogService::QueueAnswer(int answer) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_answers.push_back(answer);
}

void CRecordingDialogService::QueueFile(const CString& path, int filterIndex) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_files.emplace_back(QueuedFile{path, filterIndex});
}

void CRecordingDialogService::QueueCancel() {
    std::lock_guard<std::mutex> guard(m_mutex);
    // The empty optional holds the cancel's place among the queued files.
    m_files.emplace_back(std::nullopt);
}

void CRecordingDialogService::QueuePrint(std::function<void(QPrinter&)> setup, int fromPage,
                                         int toPage) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_prints.push_back({std::move(setup), fromPage, toPage});
}

void CRecordingDialogService::QueueColor(COLORREF colour) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_colors.push_back(colour);
}

void CRecordingDialogService::QueueFont(const QFont& font, COLORREF colour) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_fonts.push_back({font, colour});
}

std::vector<RecordedMessageBox> CRecordingDialogService::MessageBoxes() const {
    // The copy is made while the lock is held, so a dialog on another thread cannot alter the list
    // midway.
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

int CRecordingDialogService::PrintDialogCount() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    // Each print dialog adds one page pair, even without a range or when cancelled, so the pairs
    // count the dialogs.
    return static_cast<int>(m_printDialogPages.size());
}

std::vector<std::pair<int, int>> CRecordingDialogService::PrintDialogPages() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_printDialogPages;
}

std::vector<COLORREF> CRecordingDialogService::ColorDialogs() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_colorDialogs;
}

std::vector<RecordedFontDialog> CRecordingDialogService::FontDialogs() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_fontDialogs;
}

void CRecordingDialogService::Clear() {
    // One lock covers all the lists, so no dialog sees them half cleared. The service stays
    // installed.
    std::lock_guard<std::mutex> guard(m_mutex);
    m_answers.clear();
    m_files.clear();
    m_boxes.clear();
    m_fileDialogs.clear();
    m_prints.clear();
    m_colors.clear();
    m_fonts.clear();
    m_printDialogPages.clear();
    m_colorDialogs.clear();
    m_fontDialogs.clear();
}
