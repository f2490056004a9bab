// CCriticalSection: a re-entrant lock. The thread that holds it may enter it again;
// each Lock is matched by one Unlock. Usable with std::lock_guard / std::unique_lock.
#pragma once

#include "platform/Types.h"

#include <mutex>

class CCriticalSection {
public:
    BOOL Lock();
    BOOL Unlock();

    void lock() { Lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};
