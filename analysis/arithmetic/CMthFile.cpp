/*
 * Passes the loaded record to the view through an unchecked downcast.
 */
#include "analysis/arithmetic/CMthFile.h"

#include "analysis/arithmetic/CArithmeticView.h"

void CMthFile::ApplyTo(CAnalysisView& view) {
    static_cast<CArithmeticView&>(view).ApplyRecord(m_record);
}
