/*
 * Loads the shared tables for one model, stopping at the first that refuses, and looks up and
 * clears entries in them; it also tests g_csLock from outside the calling thread.
 */
#include "tests/panel/EditorTestSupport.h"

#include "libs/carrowel/CCarrowel.h"
#include "libs/carrowel/CVKTable_Carrowel.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "shared/SharedState.h"

#include <string>
#include <thread>

bool ConfigureModel(const SimParameterLayout& layout) {
    std::string model = SimParameterLayout::ModelName(layout.Model());
    return CarrowelParam.Trans_Init(layout.ProtocolText().c_str()) != 0 &&
           g_VKTable.VKTrans_Init(layout.KeyProtocolText().c_str()) != 0 &&
           g_UISysTable.ConfigueParam(model.data(), 0) != 0;
}

void ClearModel() {
    CarrowelParam.TableClear();
    g_VKTable.TableClear();
}

int Glob(const char* list, int ui) {
    return g_UISysTable.GetGlobeIndex(ui, *g_UISysTable.GetUISysData(list));
}

bool LockIsFree() {
    bool free = false;
    // The owner of a plain mutex must not try it again, and a recursive one would let it in, so a
    // second thread asks. join() completes the write to free before it is read.
    std::thread probe([&] {
        free = g_csLock.try_lock();
        if (free) {
            g_csLock.unlock();
        }
    });
    probe.join();
    return free;
}
