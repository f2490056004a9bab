/*
 * A name's column in the text table is the numeric value of its operation, so the enumeration and
 * the table must keep the same order.
 */
#include "analysis/arithmetic/ArithmeticOperation.h"

#include "shared/TextTables.h"

ArithOperation OperationFromText(const CString& text) {
    for (const auto& row : szMthOperation) {
        for (int k = 0; k < kArithOperationCount; ++k) {
            if (text == row[static_cast<std::size_t>(k)]) {
                return static_cast<ArithOperation>(k);
            }
        }
    }
    return ArithOperation::None;
}

const CString& OperationName(ArithOperation op, unsigned int language) {
    const int k = static_cast<int>(op);
    // None has the value 5, equal to the count, and so gets the empty text.
    if (k < 0 || k >= kArithOperationCount) {
        return EmptyText();
    }
    return szMthOperation[language == 1 ? 1 : 0][static_cast<std::size_t>(k)];
}
