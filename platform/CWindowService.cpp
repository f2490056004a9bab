#include "platform/CWindowService.h"

namespace {
CWindowService* s_service = nullptr;
}

CWindowService* CWindowService::Current() {
    return s_service;
}

void CWindowService::Install(CWindowService* service) {
    s_service = service;
}
