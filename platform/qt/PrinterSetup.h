// The program's printer setup (the Print Setup command): the printer, paper and
// orientation the user chose last, which every print job of the program starts from.
// Kept for the run only. User-interface thread only.
#pragma once

class QPrinter;

// Gives printer the chosen setup; a printer stays as it is before the first choice.
void ApplyPrinterSetup(QPrinter& printer);
// Keeps printer's device, paper and orientation as the setup of the next jobs.
void SavePrinterSetup(const QPrinter& printer);
// The Print Setup command: the print dialog on the present setup; OK keeps the choice.
// Returns whether the user chose OK.
bool OnFilePrintSetup();
