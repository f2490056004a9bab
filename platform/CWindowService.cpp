/*
 * Holds one process-wide service pointer and gives the base class methods that do nothing, so an
 * implementation overrides only the requests it supports. The static helpers load the pointer once
 * and call through it, or fall back when it is null.
 */
#include "platform/CWindowService.h"

#include <atomic>

namespace {
// Not owned: Install swaps the pointer and deletes neither service.
std::atomic<CWindowService*> s_service{nullptr};
}

bool CWindowService::PostMessage(HWND, unsigned int, std::uintptr_t, std::intptr_t) {
    return false;
}

HWND CWindowService::FindWindow(const char*) {
    return nullptr;
}

void CWindowService::MessageBox(const char*) {}

void CWindowService::PumpMessages() {}

void CWindowService::ResizeDialog(CDialog&, int, int) {}

CWindowService* CWindowService::Current() {
    return s_service.load();
}

void CWindowService::Install(CWindowService* service) {
    s_service.store(service);
}

bool CWindowService::Post(HWND window, unsigned int message, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    // One load serves both the test and the call, so an Install in between cannot make the tested
    // pointer null.
    CWindowService* service = Current();
    return service != nullptr && service->PostMessage(window, message, wParam, lParam);
}

HWND CWindowService::Find(const char* title) {
    CWindowService* service = Current();
    return service != nullptr ? service->FindWindow(title) : nullptr;
}

void CWindowService::ShowMessage(const char* text) {
    if (CWindowService* service = Current()) {
        service->MessageBox(text);
    }
}
