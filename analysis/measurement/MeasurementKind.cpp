/*
 * Fills in the constant record that describes the measurement window, tying its identifiers, texts
 * and flags to the functions that make its view and its file record.
 */
#include "analysis/measurement/MeasurementKind.h"

#include "analysis/frame/AnalysisIcons.h"
#include "analysis/measurement/CMesFile.h"
#include "analysis/measurement/CWaveformMeasurementView.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"

namespace {

using namespace ResourceIds;

constexpr int kContextMenu[] = {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                                0,           ID_FILE_SAVE, ID_FILE_PRINT_BW};

// The number of the next new measurement window of the run.
int s_nNextWindow = 1;

} // namespace

// The header's extern declaration gives this const object external linkage; without that include
// it would be local to this file. The designators must keep the order of AnalysisKind's members.
// The record is constant, but titleCounter points at a variable, so the window number can still
// advance.
const AnalysisKind kMeasurementKind = {
    .templateId = IDR_MEASUREMENT,
    .docName = "WaveformMeasurement",
    .titlePrefix = "Measure_",
    .extension = ".mes",
    .saveFilter = "Mes File(*.mes)|*.mes|All Files(*.*)|*.*|",
    .initialName = "*.mes",
    .linkKind = LinkViewKind::Measurement,
    .newDataMessage = WM_MEASURE_NEWDATA,
    .workspaceTag = 2,
    .contextMenuId = IDR_MEASUREMENT_CONTEXT_MENU,
    .contextMenu = kContextMenu,
    .progressFirst = false,
    .setsPreviewFlag = true,
    .setsPrintFlag = true,
    .saveAsInView = true,
    .dialogSetsFileFlag = true,
    .titleCounter = &s_nNextWindow,
    .makeView = MakeViewOf<CWaveformMeasurementView>,
    .makeRecord = MakeRecordOf<CMesFile>,
    .frameIcon = MeasurementIcon,
};
