/*
 * Exchanges UDP datagrams with the link through one socket bound to a loopback address. The
 * constructor binds it and learns its port, Receive stores the sender's address, and Reply sends
 * to that address. Reply therefore needs an earlier successful Receive, while SendTo does not.
 */
#include "tests/link/LoopbackPeer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

LoopbackPeer::LoopbackPeer(std::uint32_t address) {
    m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(address);
    // Port 0 lets the kernel pick a free port; getsockname then writes the choice back into local.
    local.sin_port = 0;
    socklen_t length = sizeof local;
    if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        throw std::runtime_error("cannot bind a loopback socket");
    }
    m_port = ntohs(local.sin_port);
}

LoopbackPeer::~LoopbackPeer() {
    if (m_socket >= 0) {
        close(m_socket);
    }
}

std::optional<std::vector<unsigned char>> LoopbackPeer::Receive(std::chrono::milliseconds timeout) {
    pollfd waiting{m_socket, POLLIN, 0};
    // A timeout and a poll error both end as nullopt.
    if (poll(&waiting, 1, static_cast<int>(timeout.count())) <= 0) {
        return std::nullopt;
    }
    // Larger than any UDP payload, so no datagram is cut short. An empty datagram returns an empty
    // vector, not nullopt.
    std::vector<unsigned char> bytes(65536);
    socklen_t length = sizeof m_lastSender;
    const ssize_t count = recvfrom(m_socket, bytes.data(), bytes.size(), 0,
                                   reinterpret_cast<sockaddr*>(&m_lastSender), &length);
    if (count < 0) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(count));
    return bytes;
}

void LoopbackPeer::Reply(const std::vector<unsigned char>& bytes) {
    SendTo(m_lastSender, bytes);
}

void LoopbackPeer::SendTo(const sockaddr_in& to, const std::vector<unsigned char>& bytes) {
    sendto(m_socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
           sizeof to);
}
