// A bus window in its frame for the tests: the shared settings of a 1 V/div I2C record,
// a new window laid out at 1000 x 800, and Save As into the test's folder.
// User-interface thread only.
#pragma once

#include "bus/window/BusKind.h"
#include "bus/window/CAnalyse_BusView.h"
#include "shared/SharedState.h"
#include "tests/analysis/frame/AnalysisTestSupport.h"
#include "tests/bus/BusTestSupport.h"

#include <memory>
#include <mutex>
#include <vector>

class CBusWindowTest : public CAnalysisWindowTest {
protected:
    CBusWindowTest() {
        std::lock_guard lock(g_csLock);
        g_wfmParam.llVoltDiv[0] = 1000000;
        g_wfmParam.llVoltDiv[1] = 1000000;
        g_wfmParam.fTimeDiv = kI2CTimeBase;
        g_wfmParam.sZeroLevel[0] = 0;
        g_wfmParam.sZeroLevel[1] = 0;
        WaveDots = kTestWaveDots;
    }

    static std::vector<unsigned char> Bytes8(const std::vector<signed char>& samples) {
        return {samples.begin(), samples.end()};
    }

    CAnalyse_BusView& Bus(QWidget& window) {
        return dynamic_cast<CAnalyse_BusView&>(AnalysisViewOf(window));
    }

    // A new bus window, shown, after its initial update; no record taken yet.
    std::unique_ptr<QWidget> NewWindow() {
        std::unique_ptr<QWidget> window = Open(kBusKind);
        EXPECT_NE(window, nullptr);
        window->resize(1000, 800);
        window->show();
        Bus(*window).OnInitialUpdate();
        return window;
    }
};
