/*
 * Carries frames over one UDP socket that is opened without connecting, so the target is rebuilt
 * from the shared settings for each send and the sender compared with them on each receive. A
 * changed address therefore takes effect without reopening. Socket handle and cached receive
 * timeout are read and written under the mutex, and Receive works on a copy of the handle.
 */
#include "link/CUdpTransport.h"

#include "link/ProtocolCodes.h"
#include "shared/SharedState.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Both settings are held in host byte order and converted to network order here.
sockaddr_in InstrumentAddress() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(g_nPort.load());
    address.sin_addr.s_addr = htonl(g_nLANIP.load());
    return address;
}

} // namespace

CUdpTransport::~CUdpTransport() {
    Close();
}

ITransport::OpenResult CUdpTransport::Open() {
    std::lock_guard lock(m_mutex);
    if (m_socket >= 0) {
        return OpenResult::Opened;
    }
    const int handle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (handle < 0) {
        return OpenResult::Unreachable;
    }
    // A new socket has no receive timeout. Without this reset, a reopened socket asked for the
    // previous timeout would skip setsockopt and wait without limit.
    m_socket = handle;
    m_receiveTimeoutMs = 0;
    return OpenResult::Opened;
}

void CUdpTransport::Close() {
    std::lock_guard lock(m_mutex);
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

bool CUdpTransport::IsOpen() const {
    return Socket() >= 0;
}

int CUdpTransport::Socket() const {
    std::lock_guard lock(m_mutex);
    return m_socket;
}

bool CUdpTransport::Send(const unsigned char* frame, std::size_t length) {
    // sendto reports 0 for an empty datagram, which would pass the comparison at the end as a
    // success.
    if (length == 0 || length > kMaxDatagramFrameBytes) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    if (m_socket < 0) {
        return false;
    }
    const sockaddr_in target = InstrumentAddress();
    const ssize_t sent = sendto(m_socket, frame, length, MSG_NOSIGNAL | MSG_DONTWAIT,
                                reinterpret_cast<const sockaddr*>(&target), sizeof target);
    return sent == static_cast<ssize_t>(length);
}

// A timeout of 0 or less leaves the option alone, because SO_RCVTIMEO of zero means waiting
// forever; Receive passes MSG_DONTWAIT instead.
int CUdpTransport::SocketWaitingUpTo(int timeoutMs) {
    std::lock_guard lock(m_mutex);
    if (m_socket < 0 || timeoutMs <= 0 || timeoutMs == m_receiveTimeoutMs) {
        return m_socket;
    }
    // 1500 ms becomes 1 s and 500000 us.
    const timeval wait{.tv_sec = timeoutMs / 1000, .tv_usec = (timeoutMs % 1000) * 1000};
    if (setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0) {
        return -1;
    }
    m_receiveTimeoutMs = timeoutMs;
    return m_socket;
}

ITransport::ReadResult CUdpTransport::Receive(unsigned char* buffer, std::size_t capacity,
                                              std::size_t& received, int timeoutMs) {
    received = 0;
    const int handle = SocketWaitingUpTo(timeoutMs);
    if (handle < 0) {
        return ReadResult::Lost;
    }
    sockaddr_in source{};
    socklen_t sourceLength = sizeof source;
    // MSG_TRUNC gives the datagram's real size; a longer one than the buffer is cut.
    const int flags = MSG_TRUNC | (timeoutMs <= 0 ? MSG_DONTWAIT : 0);
    const ssize_t count = recvfrom(handle, buffer, capacity, flags,
                                   reinterpret_cast<sockaddr*>(&source), &sourceLength);
    if (count < 0 && errno == EBADF) {
        return ReadResult::Lost;
    }
    // A timeout (EAGAIN), an interrupted wait, an empty or a foreign datagram.
    if (count <= 0 || source.sin_family != AF_INET ||
        ntohl(source.sin_addr.s_addr) != g_nLANIP.load()) {
        return ReadResult::Nothing;
    }
    // With MSG_TRUNC, count can exceed what was stored: 3000 bytes into a 2048-byte buffer give
    // 2048.
    received = std::min(static_cast<std::size_t>(count), capacity);
    return ReadResult::Frame;
}
