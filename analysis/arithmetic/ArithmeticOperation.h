// The five operations of the arithmetic window and their names. A window stores the name
// of its operation as the setup list showed it, in the language of that moment, so a name
// is recognised in either language.
//
// Any thread (reads the constant text table only).
#pragma once

#include "platform/CString.h"

enum class ArithOperation : int { Add, Subtract, Multiply, Divide, RmsSum, None };

inline constexpr int kArithOperationCount = 5;

// The operation that text names in English or in Chinese (exact, case-sensitive); None for
// any other text, the empty one included.
ArithOperation OperationFromText(const CString& text);
// The name of op (not None) in language (0 English, 1 Chinese; other values read English).
const CString& OperationName(ArithOperation op, unsigned int language);

// Input texts of the setup lists: "CH1" (channel 0) and "CH2" (channel 1).
inline constexpr const char* kInputName[2] = {"CH1", "CH2"};
// The channel an input text names (0 "CH1", 1 "CH2"); fallback for any other text.
inline int InputChannel(const CString& text, int fallback) {
    if (text == kInputName[0]) {
        return 0;
    }
    return text == kInputName[1] ? 1 : fallback;
}
