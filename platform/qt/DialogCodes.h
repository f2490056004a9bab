// Message-box styles and answers, and file-dialog flags, with the values the program's
// code was written against. Plain constants: any thread.
#pragma once

// Button sets of a message box (the low four bits of its type).
inline constexpr unsigned int MB_OK = 0x00;
inline constexpr unsigned int MB_OKCANCEL = 0x01;
inline constexpr unsigned int MB_YESNOCANCEL = 0x03;
inline constexpr unsigned int MB_YESNO = 0x04;
inline constexpr unsigned int MB_TYPEMASK = 0x0F;

// Icons of a message box (bits 4 to 7 of its type).
inline constexpr unsigned int MB_ICONERROR = 0x10;
inline constexpr unsigned int MB_ICONQUESTION = 0x20;
inline constexpr unsigned int MB_ICONWARNING = 0x30;
inline constexpr unsigned int MB_ICONINFORMATION = 0x40;
inline constexpr unsigned int MB_ICONMASK = 0xF0;

// The default button of a message box (bits 8 to 11 of its type), counted from the
// left; without one the first button is the default.
inline constexpr unsigned int MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned int MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned int MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned int MB_DEFMASK = 0xF00;

// The button that closed a message box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Flags of a save dialog.
inline constexpr unsigned int OFN_OVERWRITEPROMPT = 0x02; // ask before replacing a file
inline constexpr unsigned int OFN_HIDEREADONLY = 0x04;    // accepted; there is no such box
