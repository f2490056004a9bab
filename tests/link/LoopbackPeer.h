// LoopbackPeer: a plain UDP socket on a loopback address that plays a silent or scripted
// instrument for the link's tests: it records what arrives and answers when told to.
#pragma once

#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <vector>

class LoopbackPeer {
public:
    // Binds to address (host order; 127.0.0.1 unless a test needs another loopback
    // source) and a free port.
    explicit LoopbackPeer(std::uint32_t address = INADDR_LOOPBACK);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    std::uint16_t Port() const { return m_port; }
    // The next datagram within the timeout, remembering its sender for Reply.
    std::optional<std::vector<unsigned char>> Receive(std::chrono::milliseconds timeout);
    // Sends bytes to whoever sent the last datagram received (or to `to`).
    void Reply(const std::vector<unsigned char>& bytes);
    void SendTo(const sockaddr_in& to, const std::vector<unsigned char>& bytes);
    const sockaddr_in& LastSender() const { return m_lastSender; }

private:
    int m_socket = -1;
    std::uint16_t m_port = 0;
    sockaddr_in m_lastSender{};
};
