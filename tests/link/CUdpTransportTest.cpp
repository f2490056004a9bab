// The UDP transport against a plain socket standing in for the instrument on 127.0.0.1:
// datagrams that wait are taken in order and whole (cut at the buffer), a receive that
// waits takes the datagram that comes meanwhile, nothing arriving is Nothing whatever the
// timeout (also on a socket opened again), a datagram from another address is dropped, a
// closed transport is Lost.
#include "link/CUdpTransport.h"
#include "shared/SharedState.h"
#include "tests/link/LinkTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <future>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kLoopback = 0x7F000001; // 127.0.0.1
constexpr std::uint32_t kOtherLoopback = 0x7F000002;

// A UDP socket bound to address on a port the system picks.
class CPeer {
public:
    explicit CPeer(std::uint32_t address) {
        m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(address);
        EXPECT_EQ(bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
        socklen_t length = sizeof local;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length);
        m_port = ntohs(local.sin_port);
    }
    ~CPeer() { close(m_socket); }
    CPeer(const CPeer&) = delete;
    CPeer& operator=(const CPeer&) = delete;

    unsigned short Port() const { return m_port; }
    // Waits for one datagram and keeps its sender.
    void TakeOne() {
        std::array<unsigned char, 64> buffer{};
        socklen_t length = sizeof m_sender;
        recvfrom(m_socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&m_sender),
                 &length);
    }
    // Sends text to the sender of the last datagram taken.
    void Answer(const std::string& text) const {
        sendto(m_socket, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&m_sender),
               sizeof m_sender);
    }
    // Sends text to the port the first peer learnt (the transport's).
    void AnswerAs(const CPeer& learnt, const std::string& text) const {
        sendto(m_socket, text.data(), text.size(), 0,
               reinterpret_cast<const sockaddr*>(&learnt.m_sender), sizeof learnt.m_sender);
    }

private:
    int m_socket = -1;
    unsigned short m_port = 0;
    sockaddr_in m_sender{};
};

class CUdpTransportTest : public ::testing::Test {
protected:
    CUdpTransportTest() {
        g_nLANIP = kLoopback;
        g_nPort = m_instrument.Port();
        EXPECT_EQ(m_transport.Open(), ITransport::OpenResult::Opened);
        const unsigned char hello[] = {0x55};
        EXPECT_TRUE(m_transport.Send(hello, sizeof hello));
        m_instrument.TakeOne();
    }
    ~CUdpTransportTest() override {
        g_nLANIP = m_savedAddress;
        g_nPort = m_savedPort;
    }

    // What the next Receive gives, as text ("" when it gives no frame).
    std::string Next(std::size_t capacity = 64, int timeoutMs = 2000) {
        std::array<unsigned char, 64> buffer{};
        std::size_t received = 0;
        m_result = m_transport.Receive(buffer.data(), capacity, received, timeoutMs);
        return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(received)};
    }

    // Runs Next on another thread; the test thread answers or waits meanwhile.
    std::future<std::string> NextElsewhere(int timeoutMs) {
        m_receiver = 0;
        return std::async(std::launch::async, [this, timeoutMs] {
            m_receiver = gettid();
            return Next(64, timeoutMs);
        });
    }
    // Whether the thread of NextElsewhere sleeps in the system (in its read).
    bool ReceiverSleeps() const {
        const pid_t receiver = m_receiver.load();
        std::ifstream stat("/proc/self/task/" + std::to_string(receiver) + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t nameEnd = line.rfind(')');
        return receiver != 0 && nameEnd != std::string::npos && nameEnd + 2 < line.size() &&
               line[nameEnd + 2] == 'S';
    }
    // The text of a receive started elsewhere; a receive still waiting after the wait limit
    // is given a datagram so that the test ends, and fails the test.
    std::string Finish(std::future<std::string>& pending) {
        if (pending.wait_for(kWaitLimit) != std::future_status::ready) {
            ADD_FAILURE() << "the receive did not return";
            m_instrument.Answer("stuck");
        }
        return pending.get();
    }

    const unsigned int m_savedAddress = g_nLANIP;
    const unsigned short m_savedPort = g_nPort;
    CPeer m_instrument{kLoopback};
    CUdpTransport m_transport;
    ITransport::ReadResult m_result = ITransport::ReadResult::Nothing;
    std::atomic<pid_t> m_receiver{0};
};

TEST_F(CUdpTransportTest, WaitingDatagramsAreTakenInOrderAndCutAtTheBuffer) {
    m_instrument.Answer("first");
    m_instrument.Answer("second");
    m_instrument.Answer("a long third");
    EXPECT_EQ(Next(), "first");
    EXPECT_EQ(m_result, ITransport::ReadResult::Frame);
    EXPECT_EQ(Next(), "second");
    EXPECT_EQ(Next(6), "a long");
    EXPECT_EQ(Next(64, 20), "");
    EXPECT_EQ(m_result, ITransport::ReadResult::Nothing);
}

TEST_F(CUdpTransportTest, AReceiveThatWaitsTakesTheDatagramThatComesMeanwhile) {
    std::future<std::string> pending = NextElsewhere(10000);
    ASSERT_TRUE(WaitFor([this] { return ReceiverSleeps(); }, kWaitLimit));
    m_instrument.Answer("meanwhile");
    EXPECT_EQ(Finish(pending), "meanwhile");
    EXPECT_EQ(m_result, ITransport::ReadResult::Frame);
}

// Each timeout, set anew or as before, ends a wait with nothing (0 does not wait at all),
// also on a socket opened again with the timeout it had; the socket still reads after them.
TEST_F(CUdpTransportTest, EveryTimeoutEndsAWaitWithNothing) {
    const auto waitsInVain = [this](int timeoutMs) {
        SCOPED_TRACE(timeoutMs);
        std::future<std::string> pending = NextElsewhere(timeoutMs);
        EXPECT_EQ(Finish(pending), "");
        EXPECT_EQ(m_result, ITransport::ReadResult::Nothing);
    };
    for (const int timeoutMs : {0, 20, 20, 1, 50}) {
        waitsInVain(timeoutMs);
    }

    m_transport.Close();
    ASSERT_EQ(m_transport.Open(), ITransport::OpenResult::Opened);
    const unsigned char hello[] = {0x55};
    ASSERT_TRUE(m_transport.Send(hello, sizeof hello));
    m_instrument.TakeOne();
    waitsInVain(50);
    m_instrument.Answer("after");
    EXPECT_EQ(Next(), "after");
}

TEST_F(CUdpTransportTest, ADatagramFromAnotherAddressIsDropped) {
    CPeer stranger{kOtherLoopback};
    stranger.AnswerAs(m_instrument, "stranger");
    m_instrument.Answer("instrument");
    EXPECT_EQ(Next(), "");
    EXPECT_EQ(m_result, ITransport::ReadResult::Nothing);
    EXPECT_EQ(Next(), "instrument");
}

TEST_F(CUdpTransportTest, AClosedTransportIsLost) {
    m_transport.Close();
    EXPECT_EQ(Next(), "");
    EXPECT_EQ(m_result, ITransport::ReadResult::Lost);
}

} // namespace
