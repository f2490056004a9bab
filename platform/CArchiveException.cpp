/*
 * Keeps a cause together with its text; what() returns a pointer into the exception's own string.
 */
#include "platform/CArchiveException.h"

#include <utility>

CArchiveException::CArchiveException(Cause cause, std::string detail)
    : m_cause(cause), m_detail(std::move(detail)) {}

const char* CArchiveException::what() const noexcept {
    return m_detail.c_str();
}
