/*
 * Copies a fixed table of rectangles to the caller and forwards resizing and message pumping to
 * the current window service, if there is one.
 */
#include "shared/DialogHelpers.h"

#include "platform/CWindowService.h"

#include <cstddef>
#include <iterator>

namespace {

constexpr int kDialogWidth = 400;
constexpr int kDialogHeight = 200;

// Order matters: the first entry goes to r1 and the last to r10. The static_assert below catches a
// differing count, but not swapped entries.
const CRect kControlRects[] = {
    {10, 10, 380, 130},   {75, 50, 325, 150},   {50, 50, 350, 75},    {150, 90, 250, 115},
    {130, 135, 210, 160}, {210, 135, 290, 160}, {290, 135, 370, 160}, {50, 25, 150, 45},
    {200, 25, 300, 45},   {350, 50, 370, 75},
};

} // namespace

void DlgLayOut(CDialog* dialog, CRect& r1, CRect& r2, CRect& r3, CRect& r4, CRect& r5, CRect& r6,
               CRect& r7, CRect& r8, CRect& r9, CRect& r10) {
    CWindowService* service = CWindowService::Current();
    if (service != nullptr && dialog != nullptr) {
        service->ResizeDialog(*dialog, kDialogWidth, kDialogHeight);
    }
    CRect* const targets[] = {&r1, &r2, &r3, &r4, &r5, &r6, &r7, &r8, &r9, &r10};
    static_assert(std::size(targets) == std::size(kControlRects));
    for (std::size_t i = 0; i < std::size(targets); ++i) {
        *targets[i] = kControlRects[i];
    }
}

void DoEvent() {
    if (CWindowService* service = CWindowService::Current()) {
        // Handlers run inside this call, so the caller's state may have changed when it returns.
        service->PumpMessages();
    }
}
