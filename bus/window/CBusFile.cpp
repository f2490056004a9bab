/*
 * Hands the loaded record to the bus view by an unchecked downcast.
 */
#include "bus/window/CBusFile.h"

#include "bus/window/CAnalyse_BusView.h"

void CBusFile::ApplyTo(CAnalysisView& view) {
    static_cast<CAnalyse_BusView&>(view).ApplyRecord(m_record);
}
