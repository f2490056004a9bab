// CUdpTransport: frames as UDP datagrams to the instrument's address and port, taken
// from the connection settings (g_nLANIP, g_nPort) at every send and receive. The socket
// is non-blocking and unbound: the system picks the local port with the first datagram.
// Datagrams from any other address than the instrument's are dropped. Receive takes a
// datagram that waits at once and waits on the socket only when none does.
//
// Open and Send may run on the user-interface and sender threads, Receive on the receive
// thread; the socket handle is guarded by a mutex. Close must not run while another
// thread receives (the link closes only from the receive thread or after joining it).
#pragma once

#include "link/ITransport.h"

#include <mutex>
#include <optional>

class CUdpTransport : public ITransport {
public:
    CUdpTransport() = default;
    ~CUdpTransport() override;
    CUdpTransport(const CUdpTransport&) = delete;
    CUdpTransport& operator=(const CUdpTransport&) = delete;

    OpenResult Open() override;
    void Close() override;
    bool IsOpen() const override;
    bool Send(const unsigned char* frame, std::size_t length) override;
    ReadResult Receive(unsigned char* buffer, std::size_t capacity, std::size_t& received,
                       int timeoutMs) override;

private:
    int Socket() const;
    // The datagram waiting on the socket, or nothing when none waits.
    static std::optional<ReadResult> TakeDatagram(int handle, unsigned char* buffer,
                                                  std::size_t capacity, std::size_t& received);

    mutable std::mutex m_mutex;
    int m_socket = -1;
};
