// IFrameSender: carries one command frame to the instrument. The command channel's
// sender thread is its only caller.
#pragma once

#include "platform/Types.h"

class IFrameSender {
public:
    virtual ~IFrameSender() = default;

    // Sends length bytes as one transfer; FALSE when the link failed.
    virtual BOOL Send(const unsigned char* frame, int length) = 0;
};
