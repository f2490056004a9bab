// ITransport: moves whole frames between the program and the instrument; the protocol
// lives elsewhere. One transfer carries one frame. Open, Close and Send are called by the
// link and its sender thread, Receive by the receive thread only; implementations
// serialize their own state.
#pragma once

#include <cstddef>

class ITransport {
public:
    virtual ~ITransport() = default;

    enum class OpenResult {
        Opened,
        Unreachable, // no socket, or no device
        Refused,     // the device is there but refused to go on line
    };
    // Opens the link to the instrument.
    virtual OpenResult Open() = 0;
    // Closes it; a closed transport may be opened again.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Sends one frame as one transfer; false when it did not go out whole.
    virtual bool Send(const unsigned char* frame, std::size_t length) = 0;

    enum class ReadResult {
        Frame,   // received holds the transfer's size
        Nothing, // nothing arrived in time, or the read failed: try again
        Lost,    // the transport cannot read any more (closed, device gone)
    };
    // Waits up to timeoutMs for one transfer and copies at most capacity bytes of it into
    // buffer. Transfers from anybody but the instrument are dropped.
    virtual ReadResult Receive(unsigned char* buffer, std::size_t capacity, std::size_t& received,
                               int timeoutMs) = 0;
};
