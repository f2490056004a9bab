/*
 * Fills in the constant record that describes the bus window to the shared analysis-window code:
 * its ids, file texts, link message, factories and behaviour flags. The record refers to the
 * window counter and the menu table here, so both must live as long as the program.
 */
#include "bus/window/BusKind.h"

#include "analysis/frame/AnalysisIcons.h"
#include "bus/window/CAnalyse_BusView.h"
#include "bus/window/CBusFile.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"

namespace {

using namespace ResourceIds;

constexpr int kContextMenu[] = {
    ID_VIEW_PROPERTIES, 0, ID_FILE_SAVE, ID_FILE_EXPORT, ID_FILE_PRINT_BW, ID_HELP_TOPICS};

// The number of the next new bus window of the run.
int s_nNextWindow = 1;

} // namespace

// Designated initialisers must follow the member order of AnalysisKind, so a new entry goes where
// its member is declared there.
const AnalysisKind kBusKind = {
    .templateId = IDR_ANALYSE_BUS,
    .docName = "AnalyseBus",
    .titlePrefix = "Bus_",
    .extension = ".bus",
    .saveFilter = "Bus File(*.bus)|*.bus|All Files(*.*)|*.*|",
    .initialName = "*.bus",
    .linkKind = LinkViewKind::Bus,
    .newDataMessage = WM_BUS_NEWDATA,
    .workspaceTag = 6,
    .contextMenuId = IDR_BUS_CONTEXT_MENU,
    .contextMenu = kContextMenu,
    .progressFirst = false,
    .setsPreviewFlag = false,
    .setsPrintFlag = false,
    .saveAsInView = true,
    .dialogSetsFileFlag = false,
    .titleCounter = &s_nNextWindow,
    .makeView = MakeViewOf<CAnalyse_BusView>,
    .makeRecord = MakeRecordOf<CBusFile>,
    .closesAtOnce = true,
    .frameIcon = BusIcon,
    .namedByFileTitle = true,
};
