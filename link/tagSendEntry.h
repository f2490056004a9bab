// tagSendEntry: one command frame waiting in the command channel's send queue. Copied by
// value into and out of the queue; touched only under the queue's lock.
#pragma once

// The most frame bytes one entry holds.
inline constexpr int kSendEntryBytes = 1024;

struct tagSendEntry {
    unsigned char frame[kSendEntryBytes]; // the command frame from offset 0
    int nLength;                          // frame bytes used, 1..kSendEntryBytes
};
