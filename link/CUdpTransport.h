// CUdpTransport: frames as UDP datagrams to the instrument's address and port, taken
// from the connection settings (g_nLANIP, g_nPort) at every send and receive. The socket
// is unbound: the system picks the local port with the first datagram. Datagrams from any
// other address than the instrument's are dropped.
//
// Receive is one blocking read bounded by the socket's receive timeout (SO_RCVTIMEO, set
// again only when the timeout asked for changes), so a datagram that waits, or that comes
// during the wait, costs one system call; a timeout of 0 or less takes only a datagram
// that waits. Send never waits: a datagram the socket cannot take at once is a failed send.
//
// Open and Send may run on the user-interface and sender threads, Receive on the receive
// thread; the socket handle and its receive timeout are guarded by a mutex, which is not
// held across the read. Close must not run while another thread receives (the link closes
// only from the receive thread or after joining it).
#pragma once

#include "link/ITransport.h"

#include <mutex>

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
    // The socket with its receive timeout set to timeoutMs (when above 0); -1 when it is
    // closed or the timeout cannot be set.
    int SocketWaitingUpTo(int timeoutMs);

    mutable std::mutex m_mutex;
    int m_socket = -1;
    int m_receiveTimeoutMs = 0; // SO_RCVTIMEO of m_socket, milliseconds; 0 while none is set
};
