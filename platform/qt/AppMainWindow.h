// The application's main window: the main frame, or a print preview's frame while it stands
// in for it. Null until the program sets one; a window that is destroyed reads as null.
// User-interface thread only.
#pragma once

class QWidget;

QWidget* GetAppMainWindow();
void SetAppMainWindow(QWidget* window);
