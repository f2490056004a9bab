// IParamEditHost: what parameter editing asks of the window around it: the property
// dialog and message boxes. Called on the user-interface thread, never while g_csLock is
// held by the editing.
#pragma once

#include "panel/CPropertyFields.h"
#include "platform/CString.h"

class IParamEditHost {
public:
    virtual ~IParamEditHost() = default;

    // The property dialog's fields, which keep their values between openings.
    virtual CPropertyFields& PropertyFields() = 0;
    // Runs the property dialog modally on PropertyFields(); IDOK or IDCANCEL. The fields
    // hold what the dialog left in them when it returns.
    virtual int RunPropertyDialog() = 0;
    // Shows a message box with an OK button.
    virtual void ShowMessage(const CString& text) = 0;
};
