// CSpectrumInputDlg: the input page of the power-spectrum panel: "Input Signal:" and the
// list "CH1", "CH2"; CH1 at the start. User-interface thread only.
#pragma once

#include "analysis/spectrum/CSpectrumListPage.h"
#include "shared/TextTables.h"

class CSpectrumInputDlg : public CSpectrumListPage {
public:
    explicit CSpectrumInputDlg(QWidget* parent)
        : CSpectrumListPage(QString(), QString::fromUtf8(LanguageText(szSignal)) + ":",
                            {QStringLiteral("CH1"), QStringLiteral("CH2")}, 0, parent) {}
};
