// CArchiveException: what a CArchive throws when a record cannot be read or written.
// The file loaders catch it and tell the user; the cause says whether the data ended
// early or was not what the reader expected.
#pragma once

#include <exception>
#include <string>

class CArchiveException : public std::exception {
public:
    enum Cause {
        generic,   // bad data of any other kind, or an archive used in the wrong direction
        endOfFile, // the data ends before the record does
        badClass,  // a class record names another class than the one expected
        badSchema, // the reader does not know the record's schema number
    };

    CArchiveException(Cause cause, std::string detail);

    Cause GetCause() const { return m_cause; }
    // A developer's description of the fault (English, not meant for the user).
    const char* what() const noexcept override;

private:
    Cause m_cause;
    std::string m_detail;
};
