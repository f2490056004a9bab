// The reading of one system-parameter block into the settings model, as the intake does it
// for every record and status poll: the program's reader with the key places it keeps for
// the loaded key table, against the straightforward reading in the same run, which looks
// every key up in the key table by its text and formats the volts/div texts on every
// block. The block is the simulated instrument's, for its default model.
#include "bench/ProcessorTime.h"

#include "libs/carrowel/CCarrowel.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "link/CParamBlockReader.h"
#include "link/CParamControl.h"
#include "shared/SharedState.h"
#include "tools/instrument-sim/SimParameterLayout.h"
#include "tools/instrument-sim/SimSettings.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kPlainRuns = 2000;

// The default model's key table, choice lists and block, loaded once for the whole run.
bool PrepareModel() {
    static std::vector<unsigned char> block;
    static const bool ready = [] {
        const SimParameterLayout layout(SimParameterLayout::kDefaultModel);
        block = SimSettings{}.ToBlock(layout);
        std::string model = SimParameterLayout::ModelName(layout.Model());
        if (CarrowelParam.Trans_Init(layout.ProtocolText().c_str()) == 0 ||
            g_UISysTable.ConfigueParam(model.data(), 0) == 0) {
            return false;
        }
        g_pSysParamBuffer = reinterpret_cast<char*>(block.data());
        g_SysParamLen = static_cast<int>(block.size());
        return true;
    }();
    return ready;
}

void ReadStraightforward(CParamControl& model) {
    g_wfmParam.strVoltDiv[0] = "";
    g_wfmParam.strVoltDiv[1] = "";
    CParamBlockReader(g_pSysParamBuffer, g_SysParamLen, [](const std::string& key) {
        return CarrowelParam.DSOdataToPCParam(key);
    }).ReadInto(model);
}

void BM_ReadParamBlock(benchmark::State& state) {
    if (!PrepareModel()) {
        state.SkipWithError("the simulated model's tables did not load");
        return;
    }
    CParamControl model;
    const double plainMs = TimeOf([&model] { ReadStraightforward(model); }, kPlainRuns);
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        CParamBlockReader().ReadInto(model);
        benchmark::ClobberMemory();
    }
    ReportAgainstPlain(state, start, plainMs);
}
BENCHMARK(BM_ReadParamBlock)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
