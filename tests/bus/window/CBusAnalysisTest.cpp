/*
 * Feeds generated I2C and SPI samples to a CBusAnalysis and checks the frames, boxes, window
 * bounds and settings it gives back. The fixture builds a record and sets the scales and a window
 * over the whole of it, but decodes nothing: a test changes its settings first and then calls
 * Refresh, which brings the frames and bounds up to date. The cursors are kept as fractions of the
 * record length, so the window tests compare the sample indices that Refresh works out from them.
 * ExpectCutsAlike ends the window in two ways over the same traffic and needs equal frames from
 * both.
 */
#include "bus/window/CBusAnalysis.h"

#include "shared/SharedState.h"
#include "tests/bus/BusTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An analysis over generated I2C traffic at 400 ns a sample (data CH1, clock CH2).
class CBusAnalysisTest : public testing::Test {
protected:
    void SetUp() override {
        const std::vector<I2CTransaction> transactions = {
            I2CTransaction::Write(0x5A, {0x3C, 0x81}),
            I2CTransaction::Read(0x21, {0x10}),
        };
        m_record = BusTrafficGenerator(IdealLines()).I2C(transactions, I2CTiming{}, 2000);
        m_expected = ExpectedI2C(transactions);
        m_analysis.m_fTimeBase = kI2CTimeBase;
        m_analysis.m_fVoltDiv[0] = m_analysis.m_fVoltDiv[1] = 1000000.0F;
        m_analysis.m_nWaveDots = kTestWaveDots;
        m_analysis.m_dFracStart = 0.0;
        m_analysis.m_dFracEnd = 1.0;
    }

    // Passes the record's data line first and its clock line second. The length is fixed at 2000,
    // so m_record must hold at least that many samples on both lines.
    void Refresh() {
        m_analysis.Refresh(reinterpret_cast<const std::int8_t*>(m_record.data.data()),
                           reinterpret_cast<const std::int8_t*>(m_record.clock.data()), 2000);
    }

    BusRecord m_record;
    std::vector<FrameText> m_expected;
    CBusAnalysis m_analysis{2000};
};

} // namespace

TEST_F(CBusAnalysisTest, TheWholeRecordIsDigitizedAndDecodedOnce) {
    WaveDots = 1; // the analysis reads its own samples per division
    Refresh();
    EXPECT_TRUE(m_analysis.TracesShown());
    EXPECT_EQ(m_analysis.WindowCount(), 2000);
    EXPECT_EQ(I2CText(m_analysis.Frames()), m_expected);
    // An assertion rather than an expectation, because the next lines index into the boxes.
    ASSERT_FALSE(m_analysis.Boxes().empty());
    EXPECT_EQ(m_analysis.Boxes()[0].strText, "Addr:5A");
    EXPECT_EQ(m_analysis.Boxes()[1].strText, "Data:3C");
}

TEST_F(CBusAnalysisTest, EmptyWindowScanningAndUnknownLinesDecodeNothing) {
    // With both fractions at 0 the window holds no samples, so neither a trace nor a frame may be
    // left.
    m_analysis.m_dFracEnd = 0.0;
    Refresh();
    EXPECT_EQ(m_analysis.WindowCount(), 0);
    EXPECT_TRUE(m_analysis.Frames().empty());
    EXPECT_TRUE(m_analysis.Trace(0).empty());

    m_analysis.m_dFracEnd = 1.0;
    // Scanning separates the two results of Refresh: the traces are still digitized and shown, but
    // no frames are decoded from them.
    m_analysis.m_bScanning = true;
    Refresh();
    EXPECT_TRUE(m_analysis.TracesShown());
    EXPECT_TRUE(m_analysis.Frames().empty());

    // Scanning is switched off again so that the line names alone account for the missing frames:
    // DATA and CLK are the SPI names, and the bus is still I2C.
    m_analysis.m_bScanning = false;
    EXPECT_EQ(m_analysis.SetParam(5, "DATA"), CBusAnalysis::ParamResult::Changed);
    EXPECT_EQ(m_analysis.SetParam(6, "CLK"), CBusAnalysis::ParamResult::Changed);
    Refresh();
    EXPECT_TRUE(m_analysis.Frames().empty());
}

TEST_F(CBusAnalysisTest, SwappedLinesHandTheClockFirst) {
    // The clock samples now arrive as the first argument of Refresh. Codes 5 and 6 name the lines
    // of the first and second channel, so the decoder must pick its inputs by these names and not
    // by position.
    std::swap(m_record.data, m_record.clock);
    m_analysis.SetParam(5, "SCL");
    m_analysis.SetParam(6, "SDA");
    Refresh();
    EXPECT_EQ(I2CText(m_analysis.Frames()), m_expected);
}

TEST_F(CBusAnalysisTest, SettingCodes) {
    // The number of bits goes to both protocols at once, whichever is selected.
    EXPECT_EQ(m_analysis.SetParam(2, "16"), CBusAnalysis::ParamResult::Changed);
    EXPECT_EQ(m_analysis.m_nBits, 16);
    EXPECT_EQ(m_analysis.I2C().GetBits(), 16);
    EXPECT_EQ(m_analysis.SPI().GetBits(), 16);
    // A pulse width goes to the selected bus alone: I2C takes 5us while SPI keeps its 90ns. After
    // code 1 selects SPI, the low width set by code 4 lands in the SPI settings.
    m_analysis.SetParam(3, "5us");
    EXPECT_EQ(m_analysis.I2C().GetHighPulseWidth(), "5us");
    EXPECT_EQ(m_analysis.SPI().GetHighPulseWidth(), "90ns");
    m_analysis.SetParam(1, "SPI");
    m_analysis.SetParam(4, "100ns");
    EXPECT_EQ(m_analysis.SPI().GetLowPulseWidth(), "100ns");
    // Unlike the pulse widths, the stop condition time reaches the I2C settings even though SPI is
    // selected here.
    m_analysis.SetParam(8, "3us");
    EXPECT_EQ(m_analysis.I2C().GetStopConditionTime(), "3us");
    m_analysis.SetParam(10, "1");
    EXPECT_EQ(m_analysis.SPI().GetCPOL(), "1");
    m_analysis.SetParam(14, "binary");
    EXPECT_EQ(m_analysis.m_nRadix, 0);
    // m_nRadix is 0 after both "binary" and "Hex", so the number alone does not tell them apart;
    // the name is kept beside it.
    m_analysis.SetParam(14, "Hex");
    EXPECT_EQ(m_analysis.m_nRadix, 0);
    EXPECT_EQ(m_analysis.m_strRadixName, "Hex");
    m_analysis.SetParam(14, "十进制");
    EXPECT_EQ(m_analysis.m_nRadix, 2);
    m_analysis.SetParam(15, "10");
    EXPECT_EQ(m_analysis.I2C().GetAddressBits(), 10);
    // These codes are not handled by the analysis itself; the result tells the caller to pass them
    // on to the view. Codes 0 and 20 below are ignored instead.
    for (int code : {17, 18, 19}) {
        EXPECT_EQ(m_analysis.SetParam(code, "1V"), CBusAnalysis::ParamResult::ForwardToView);
    }
    EXPECT_EQ(m_analysis.SetParam(20, "x"), CBusAnalysis::ParamResult::Ignored);
    EXPECT_EQ(m_analysis.SetParam(0, "x"), CBusAnalysis::ParamResult::Ignored);
}

TEST_F(CBusAnalysisTest, WindowFractionsAndBounds) {
    // The index is divided by the given length: 500 / 2000 is 0.25, and 2000 / 2000 is 1.0.
    m_analysis.SetStartIndex(500, 2000);
    m_analysis.SetEndIndex(2000, 2000);
    EXPECT_DOUBLE_EQ(m_analysis.m_dFracStart, 0.25);
    EXPECT_DOUBLE_EQ(m_analysis.m_dFracEnd, 1.0);
    // A record length of 0 leaves the earlier fraction of 1.0 in place, as there is nothing to
    // divide by.
    m_analysis.SetEndIndex(5, 0);
    EXPECT_DOUBLE_EQ(m_analysis.m_dFracEnd, 1.0);
    // A window longer than the trace buffers is neither digitized nor decoded.
    m_analysis.AllocSampleBuffers(100);
    m_analysis.m_dFracStart = 0.0;
    Refresh();
    EXPECT_FALSE(m_analysis.TracesShown());
    EXPECT_TRUE(m_analysis.Frames().empty());
    // Without trace buffers nothing is read.
    m_analysis.AllocSampleBuffers(2000);
    // The buffers were first allocated for 2000 samples again, so the length limit no longer
    // applies and the forgotten buffers alone keep the traces from being shown.
    m_analysis.ForgetSampleBuffers();
    Refresh();
    EXPECT_FALSE(m_analysis.TracesShown());
}

// A cursor's index, kept as a fraction of the record, gives the same index back for every
// sample of records of several lengths; a fraction of another record length is
// truncated.
TEST_F(CBusAnalysisTest, CursorIndicesComeBackWhole) {
    for (const int length : {2000, 2500, 10000, 1048575}) {
        // A step of 97 checks 10811 indices of the longest record instead of all 1048575.
        const int step = length > 10000 ? 97 : 1;
        // Dividing an index by the length and multiplying back can land just below the whole
        // number in floating point, where plain truncation would give index - 1.
        for (int index = 0; index < length; index += step) {
            m_analysis.SetStartIndex(static_cast<unsigned>(index), length);
            m_analysis.SetEndIndex(static_cast<unsigned>(index), length);
            // Both cursors sit on the same index, so null samples will do: the call is made for
            // the Start and End it works out.
            m_analysis.Refresh(nullptr, nullptr, length);
            ASSERT_EQ(m_analysis.Start(), index) << length;
            ASSERT_EQ(m_analysis.End(), index) << length;
        }
    }
    m_analysis.SetEndIndex(300, 1000);
    m_analysis.Refresh(nullptr, nullptr, 1001);
    EXPECT_EQ(m_analysis.End(), 300); // 300.3
    m_analysis.SetEndIndex(999, 1000);
    m_analysis.Refresh(nullptr, nullptr, 999);
    EXPECT_EQ(m_analysis.End(), 998); // 998.001
}

namespace {

// The frames of traffic cut at every sample, once by the record's end (a record of that
// many samples, the stop cursor at its end) and once by the stop cursor (the whole record,
// the stop cursor at that sample): the cursor sends the analyse pane the sample before
// its own, both windows hold the same samples and give the same frames. Frames of the
// transactions the window holds whole stay, whatever cuts the one after them.
void ExpectCutsAlike(CBusAnalysis& analysis, const BusRecord& record, int startCursor, bool spi) {
    const auto* data = reinterpret_cast<const std::int8_t*>(record.data.data());
    const auto* clock = reinterpret_cast<const std::int8_t*>(record.clock.data());
    const int whole = static_cast<int>(record.data.size());
    analysis.SetStartIndex(static_cast<unsigned>(startCursor), whole);
    analysis.SetEndIndex(static_cast<unsigned>(whole - 1), whole);
    analysis.Refresh(data, clock, whole);
    // Copied, because the Refresh calls in the loop replace the frames held by the analysis. The
    // same holds for byRecordEnd.
    const std::vector<tagBusFrame> all = analysis.Frames();
    // The stop cursor is at cut - 1, so starting at startCursor + 2 leaves it one sample past the
    // start cursor: with start cursor 3, the first cut is 5 and the window runs from 3 to 4.
    for (int cut = startCursor + 2; cut < whole; ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut << ", start cursor " << startCursor);
        analysis.SetStartIndex(static_cast<unsigned>(startCursor), cut);
        analysis.SetEndIndex(static_cast<unsigned>(cut - 1), cut);
        analysis.Refresh(data, clock, cut);
        const int start = analysis.Start();
        const int end = analysis.End();
        const std::vector<tagBusFrame> byRecordEnd = analysis.Frames();

        // Both fractions must be set again for the new length. Index 3 is 0.6 of a record of 5
        // samples but 0.003 of one of 1000.
        analysis.SetStartIndex(static_cast<unsigned>(startCursor), whole);
        analysis.SetEndIndex(static_cast<unsigned>(cut - 1), whole);
        analysis.Refresh(data, clock, whole);
        ASSERT_EQ(analysis.Start(), start);
        ASSERT_EQ(analysis.End(), end);
        ASSERT_EQ(end, cut - 1);
        ASSERT_EQ(I2CText(analysis.Frames()), I2CText(byRecordEnd));
        ASSERT_EQ(SpiWords(analysis.Frames()), SpiWords(byRecordEnd));

        // The frames up to the last STOP (I2C), or the last burst whose last clock phase ends
        // inside the window (SPI, on ideal lines).
        std::size_t complete = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Needs at least one bit in every frame. Bit positions count from the start cursor,
            // which is why they are compared with end - start and not with end.
            const tagBusBit& last = all[i].vecBits.back();
            const bool ends =
                spi ? last.nStart + 1 < end - start
                    : all[i].strLabel == "Stop" && last.nStart + last.nWidth < end - start;
            // Keeps the count up to the latest frame that ends inside, without stopping at frames
            // that do not: if frames 3 and 7 are the STOPs inside the window, complete is 8.
            complete = ends ? i + 1 : complete;
        }
        // The cut window may show further frames of a transaction it holds in part, so more than
        // complete is allowed. Fewer would also put the iterators below out of range.
        ASSERT_GE(byRecordEnd.size(), complete);
        ASSERT_EQ(I2CText({byRecordEnd.begin(),
                           byRecordEnd.begin() + static_cast<std::ptrdiff_t>(complete)}),
                  I2CText({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(complete)}));
    }
}

} // namespace

TEST_F(CBusAnalysisTest, SameCutByTheRecordsEndOrTheStopCursor) {
    const std::vector<I2CTransaction> i2c = {I2CTransaction::Write(0x50, {0xA5, 0x3C}),
                                             I2CTransaction::RegisterRead(0x68, 0x75, {0x71, 0x42}),
                                             I2CTransaction::Unanswered(0x21, false),
                                             I2CTransaction::Write(0x50, {0x11})};
    // Start cursor 3 makes positions in the window differ from positions in the record, which 0
    // would not show.
    for (const int startCursor : {0, 3}) {
        ExpectCutsAlike(m_analysis, BusTrafficGenerator().I2C(i2c, {}), startCursor, false);
    }
    m_analysis.SetParam(1, "SPI");
    m_analysis.SetParam(5, "DATA");
    m_analysis.SetParam(6, "CLK");
    // The SPI traffic has its own time base; the fixture's is the one for I2C.
    m_analysis.m_fTimeBase = kSpiTimeBase;
    for (const int startCursor : {0, 3}) {
        ExpectCutsAlike(m_analysis,
                        BusTrafficGenerator(IdealLines()).Spi({0xA5, 0x00, 0x81, 0x3C}, {}),
                        startCursor, true);
    }
}

TEST_F(CBusAnalysisTest, RecordRoundTrip) {
    m_analysis.SetParam(1, "SPI");
    m_analysis.SetParam(11, "0");
    // 0.125 of 2000 samples puts the start at 250 and leaves 1750 in the trace.
    m_analysis.m_dFracStart = 0.125;
    Refresh();
    CBusFileRecord::Analyse analyse;
    m_analysis.ToRecord(analyse);
    EXPECT_EQ(analyse.strBusType, "SPI");
    EXPECT_EQ(analyse.strCPHA, "0");
    EXPECT_EQ(analyse.nStartIndex, 250);
    EXPECT_EQ(analyse.nTraceLength[0], 1750);
    // Built for 10 samples and never refreshed, so the 2000 and 1750 read back below can come only
    // from FromRecord.
    CBusAnalysis other(10);
    other.FromRecord(analyse, 2000);
    CBusFileRecord::Analyse again;
    other.ToRecord(again);
    EXPECT_EQ(again.nAllocLength, 2000);
    EXPECT_EQ(again.nTraceLength[0], 1750);
    EXPECT_EQ(again.strCPHA, "0");
    EXPECT_EQ(again.strSPIHighPulseWidth, analyse.strSPIHighPulseWidth);
    EXPECT_DOUBLE_EQ(again.dStartFraction, 0.125);
}
