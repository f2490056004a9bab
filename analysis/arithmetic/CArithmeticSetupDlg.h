// CArithmeticSetupDlg: the setup lists of the arithmetic dialog - input 1 and input 2
// ("CH1", "CH2") and the operation (the five names in the current language). It reports
// each selection as its text to the dialog that owns it, with the redraws the change
// needs: an input change redraws the inputs and then the output, an operation change the
// output only. The Return key is discarded while a list or the dialog has the focus, so it
// cannot close or default-press the windows around it (nothing outside this dialog is
// filtered).
//
// User-interface thread only.
#pragma once

#include <QWidget>

class CArithmeticDlg;
class QComboBox;
class QGroupBox;
class QLabel;

class CArithmeticSetupDlg : public QWidget {
public:
    // owner receives the selections; it must outlive this dialog.
    CArithmeticSetupDlg(CArithmeticDlg& owner, QWidget* parent);

    // Fills the lists, selects the stored indices and reports the three texts (no redraw).
    void OnInitDialog();
    // Selects the stored indices without reporting anything.
    void ApplySelections();

    QComboBox* m_cbOperation; // the operation list
    QComboBox* m_cbInput2;
    QComboBox* m_cbInput1;
    int m_nInput1 = 0;    // index to select in the input 1 list; 0 CH1
    int m_nInput2 = 1;    // 1 CH2
    int m_nOperation = 0; // the first operation

private:
    void LayOut();
    void OnSelChangeInput1();
    void OnSelChangeInput2();
    void OnSelChangeOperation();

    CArithmeticDlg& m_owner;
    QGroupBox* m_pInputGroup;
    QGroupBox* m_pOperationGroup;
    QLabel* m_pInput1Label;
    QLabel* m_pInput2Label;
    QLabel* m_pOperationLabel;
};
