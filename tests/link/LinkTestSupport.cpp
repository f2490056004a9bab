/*
 * Backs the link tests with a thread count and with doubles that note calls as they come. The
 * window service and the host each guard their lists with one mutex, and their readers hand out
 * copies, so a test can examine a result while another thread adds to the list. Posts and message
 * texts pile up in call order until Clear, which keeps the registered windows.
 */
#include "tests/link/LinkTestSupport.h"

#include <filesystem>

int ThreadCount() {
    int count = 0;
    // Linux keeps one entry per thread here, the calling thread included, so a single-threaded
    // process gives 1.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

CRecordingWindowService::CRecordingWindowService() {
    CWindowService::Install(this);
}

CRecordingWindowService::~CRecordingWindowService() {
    // Passes null, not the service installed before this one.
    CWindowService::Install(nullptr);
}

bool CRecordingWindowService::PostMessage(HWND window, unsigned int message, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
    std::lock_guard lock(m_mutex);
    m_posted.push_back({window, message, wParam, lParam});
    // A post to a null window is recorded too, but reported as failed.
    return window != nullptr;
}

HWND CRecordingWindowService::FindWindow(const char* title) {
    std::lock_guard lock(m_mutex);
    // The title must match exactly; if it was added twice, the first entry wins.
    for (const auto& [name, window] : m_windows) {
        if (name == title) {
            return window;
        }
    }
    return nullptr;
}

void CRecordingWindowService::MessageBox(const char* text) {
    std::lock_guard lock(m_mutex);
    m_shown.emplace_back(text);
}

std::vector<PostedMessage> CRecordingWindowService::Posted() const {
    std::lock_guard lock(m_mutex);
    return m_posted;
}

std::vector<PostedMessage> CRecordingWindowService::Posted(unsigned int message) const {
    std::lock_guard lock(m_mutex);
    std::vector<PostedMessage> matching;
    for (const PostedMessage& posted : m_posted) {
        if (posted.message == message) {
            matching.push_back(posted);
        }
    }
    return matching;
}

std::vector<std::string> CRecordingWindowService::Shown() const {
    std::lock_guard lock(m_mutex);
    return m_shown;
}

void CRecordingWindowService::Clear() {
    std::lock_guard lock(m_mutex);
    m_posted.clear();
    m_shown.clear();
}

void CRecordingWindowService::AddWindow(const std::string& title, HWND window) {
    std::lock_guard lock(m_mutex);
    m_windows.emplace_back(title, window);
}

HWND FakeHandle(std::uintptr_t id) {
    return reinterpret_cast<HWND>(id);
}

void CFakeLinkHost::UpdateViewsValue(int n) {
    std::lock_guard lock(m_mutex);
    m_updates.push_back(n);
}

void CFakeLinkHost::ClearCommandQueue() {
    {
        std::lock_guard lock(m_mutex);
        ++m_queueClears;
    }
    // Runs after the lock is released, so the hook may call this host, for example QueueClears,
    // without deadlocking. The count is already raised by then.
    if (onClearQueue) {
        onClearQueue();
    }
}

int CFakeLinkHost::GetViewCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_views.size());
}

ILinkView* CFakeLinkHost::GetViewAt(int index) const {
    std::lock_guard lock(m_mutex);
    // With two views, -1 and 2 both give null.
    if (index < 0 || index >= static_cast<int>(m_views.size())) {
        return nullptr;
    }
    return m_views[static_cast<std::size_t>(index)];
}

void CFakeLinkHost::AddView(ILinkView& view) {
    std::lock_guard lock(m_mutex);
    // Keeps only the address, so the view must outlive its use through this host.
    m_views.push_back(&view);
}

std::vector<int> CFakeLinkHost::Updates() const {
    std::lock_guard lock(m_mutex);
    return m_updates;
}

int CFakeLinkHost::QueueClears() const {
    std::lock_guard lock(m_mutex);
    return m_queueClears;
}
