// About 20 s of data polls through the simulated instrument over a lossy line on
// 127.0.0.1: 1 % of the datagrams lost and 1 % spoilt in each direction, a store depth
// whose channels come in several chunks. Every record a window is told about must be the
// simulator's record of that poll, sample for sample; the link must never stall; the
// count of incomplete records is reported.
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"
#include "tests/link/SimulatedLinkTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kSoakTime = 20s;
constexpr int kDepth = 20000;
constexpr int kRecordLength = 16000;        // 4/5 of the store depth
constexpr std::size_t kChunkSamples = 1000; // 16 chunks a channel
// Queued commands wait at most this long for the hand-shake: the watchdog gives it
// back after 300 ms of silence.
constexpr auto kLongestStall = 1s;

// Passes every frame to the link and notes when the last one went.
class CTimedSender : public IFrameSender {
public:
    explicit CTimedSender(IFrameSender& target) : m_target(target) {}

    BOOL Send(const unsigned char* frame, int length) override {
        m_lastSend = Clock::now().time_since_epoch().count();
        return m_target.Send(frame, length);
    }

    Clock::time_point LastSend() const {
        return Clock::time_point(Clock::duration(m_lastSend.load()));
    }

private:
    IFrameSender& m_target;
    std::atomic<Clock::rep> m_lastSend{Clock::now().time_since_epoch().count()};
};

// What a window copies when it is told of a record: the shared buffers, on the receive
// thread, under g_csLock; with the poll that the record belongs to.
struct Copy {
    std::size_t poll;
    int length;
    std::vector<unsigned char> ch1;
    std::vector<unsigned char> ch2;
};

class CCopyingWindowService : public CRecordingWindowService {
public:
    bool PostMessage(HWND window, unsigned int message, std::uintptr_t wParam,
                     std::intptr_t lParam) override {
        if (message == WM_WAVE_NEWDATA) {
            std::lock_guard lock(m_mutex);
            const auto length = static_cast<std::size_t>(std::clamp(waveDataLen.load(), 0, kDepth));
            m_copies.push_back({m_poll, static_cast<int>(length),
                                std::vector(ADBufferCH1, ADBufferCH1 + length),
                                std::vector(ADBufferCH2, ADBufferCH2 + length)});
        }
        return CRecordingWindowService::PostMessage(window, message, wParam, lParam);
    }

    // The poll whose record is read from now on.
    void SetPoll(std::size_t poll) {
        std::lock_guard lock(m_mutex);
        m_poll = poll;
    }

    std::vector<Copy> Copies() const {
        std::lock_guard lock(m_mutex);
        return m_copies;
    }

private:
    mutable std::mutex m_mutex;
    std::size_t m_poll = 0;
    std::vector<Copy> m_copies;
};

class LinkSoakTest : public SimulatedLinkTest {
protected:
    // The hand-shake has come back and nothing is queued; once g_csLock is free again the
    // reply that gave it back has been handled whole.
    bool Settled() {
        if (m_channel.QueueLength() != 0 || g_bSend != 1) {
            return false;
        }
        std::lock_guard lock(g_csLock);
        return true;
    }

    CCopyingWindowService m_copying; // installed over the fixture's recorder
};

TEST_F(LinkSoakTest, LossyLineShowsOnlyWholeRecordsAndNeverStalls) {
    SimOptions options;
    options.depth = kDepth;
    options.chunkSamples = kChunkSamples;
    options.noise.commands = {0.01, 0.01};
    options.noise.replies = {0.01, 0.01};
    options.noise.seed = 20261217;
    Connect(options);
    ASSERT_EQ(MallocWaveDataBuf(kDepth, 0, 0.8f), 1);
    CTimedSender sender(m_link);
    m_channel.AttachSender(&sender);

    std::atomic<bool> soaking{true};
    std::atomic<Clock::rep> longestStall{0};
    std::thread watch([&] {
        while (soaking) {
            if (m_channel.QueueLength() != 0) {
                const Clock::duration waited = Clock::now() - sender.LastSend();
                longestStall = std::max(longestStall.load(), waited.count());
            }
            std::this_thread::sleep_for(5ms);
        }
    });

    // The record each poll read, by poll.
    std::vector<std::uint32_t> polled;
    int lostPolls = 0;
    const auto end = Clock::now() + kSoakTime;
    while (Clock::now() < end) {
        Queue({.nCode = CMD_LOCK, .nParam = 1, .llValue = 1});
        ASSERT_TRUE(WaitFor([&] { return g_ReadWfm == 1 || Settled(); }, kWaitLimit));
        if (g_ReadWfm != 1) {
            ++lostPolls; // the lock or its reply was lost
            continue;
        }
        g_ReadWfm = 0;
        polled.push_back(m_instrument->RecordNumber());
        m_copying.SetPoll(polled.size() - 1);
        ReadBothChannels();
        ASSERT_TRUE(WaitFor([&] { return Settled(); }, kWaitLimit));
    }
    soaking = false;
    watch.join();

    const std::vector<Copy> copies = m_copying.Copies();
    std::size_t previousPoll = 0;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const Copy& copy = copies[i];
        SCOPED_TRACE(testing::Message() << "record told " << i << ", poll " << copy.poll);
        ASSERT_LT(copy.poll, polled.size());
        EXPECT_TRUE(i == 0 || copy.poll > previousPoll); // one notice per record
        previousPoll = copy.poll;
        ASSERT_EQ(copy.length, kRecordLength);
        const std::uint32_t record = polled[copy.poll];
        int mismatches = 0;
        for (int s = 0; s < kRecordLength; ++s) {
            mismatches += static_cast<signed char>(copy.ch1[s]) !=
                          m_instrument->Generator(0).Sample(s, record);
            mismatches += static_cast<signed char>(copy.ch2[s]) !=
                          m_instrument->Generator(1).Sample(s, record);
        }
        EXPECT_EQ(mismatches, 0);
    }
    const auto stall = Clock::duration(longestStall.load());
    EXPECT_LT(stall, kLongestStall);

    const std::uint64_t incomplete = m_link.Replies().IncompleteRecordCount();
    const int faults = m_instrument->NoiseLost(SimDirection::ToInstrument) +
                       m_instrument->NoiseLost(SimDirection::ToProgram) +
                       m_instrument->NoiseCorrupted(SimDirection::ToInstrument) +
                       m_instrument->NoiseCorrupted(SimDirection::ToProgram);
    std::printf("soak: %zu polls read, %d lost at the lock, %zu records told, %llu incomplete, "
                "%d datagrams lost or spoilt, longest stall %lld ms\n",
                polled.size(), lostPolls, copies.size(),
                static_cast<unsigned long long>(incomplete), faults,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(stall).count()));
    RecordProperty("incomplete_records", static_cast<int>(incomplete));
    // The line was lossy and records still came through.
    EXPECT_GT(faults, 0);
    EXPECT_GT(copies.size(), polled.size() / 8);
    EXPECT_LE(copies.size() + incomplete, polled.size() + 1);
}

} // namespace
