/*
 * Forwards to a recursive mutex; both calls report TRUE once they return.
 */
#include "platform/CCriticalSection.h"

BOOL CCriticalSection::Lock() {
    m_mutex.lock();
    return TRUE;
}

BOOL CCriticalSection::Unlock() {
    m_mutex.unlock();
    return TRUE;
}
