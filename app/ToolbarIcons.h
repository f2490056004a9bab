// The pictures of the main frame's toolbar buttons: the desktop's icon theme where it
// has the command's standard icon, else a picture of our own (scissors for Cut, two
// pages for Copy, a clipboard for Paste, a page with an arrow leaving it for Export, a
// printer for Print), else the style's standard icon. User-interface thread only (a
// QApplication must exist).
#pragma once

#include <QIcon>

class QStyle;

// The picture of command id; a null icon for a command without one.
QIcon ToolbarIcon(int id, const QStyle& style);
