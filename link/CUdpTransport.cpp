#include "link/CUdpTransport.h"

#include "link/ProtocolCodes.h"
#include "shared/SharedState.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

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
    const int handle = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (handle < 0) {
        return OpenResult::Unreachable;
    }
    m_socket = handle;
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
    if (length == 0 || length > kMaxDatagramFrameBytes) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    if (m_socket < 0) {
        return false;
    }
    const sockaddr_in target = InstrumentAddress();
    const ssize_t sent = sendto(m_socket, frame, length, MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&target), sizeof target);
    return sent == static_cast<ssize_t>(length);
}

// While a record streams a datagram is nearly always waiting: it is taken at once, and the
// socket is waited on only when nothing is there.
ITransport::ReadResult CUdpTransport::Receive(unsigned char* buffer, std::size_t capacity,
                                              std::size_t& received, int timeoutMs) {
    received = 0;
    const int handle = Socket();
    if (handle < 0) {
        return ReadResult::Lost;
    }
    if (const std::optional<ReadResult> waiting =
            TakeDatagram(handle, buffer, capacity, received)) {
        return *waiting;
    }
    pollfd arrival{handle, POLLIN, 0};
    const int ready = poll(&arrival, 1, timeoutMs);
    if (ready <= 0) {
        return ReadResult::Nothing;
    }
    if ((arrival.revents & POLLNVAL) != 0) {
        return ReadResult::Lost;
    }
    return TakeDatagram(handle, buffer, capacity, received).value_or(ReadResult::Nothing);
}

std::optional<ITransport::ReadResult> CUdpTransport::TakeDatagram(int handle, unsigned char* buffer,
                                                                  std::size_t capacity,
                                                                  std::size_t& received) {
    sockaddr_in source{};
    socklen_t sourceLength = sizeof source;
    const ssize_t count = recvfrom(handle, buffer, capacity, MSG_TRUNC | MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&source), &sourceLength);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return std::nullopt;
    }
    if (count < 0 && errno == EBADF) {
        return ReadResult::Lost;
    }
    if (count <= 0 || source.sin_family != AF_INET ||
        ntohl(source.sin_addr.s_addr) != g_nLANIP.load()) {
        return ReadResult::Nothing;
    }
    // MSG_TRUNC gives the datagram's real size; a longer one than the buffer is cut.
    received = std::min(static_cast<std::size_t>(count), capacity);
    return ReadResult::Frame;
}
