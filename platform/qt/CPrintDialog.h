// Qt's print dialog that offers no page range where its option says so: Qt 6.4's dialog
// shows its range controls (all pages, pages from ... to ..., the page set) whatever the
// option, and hands back the range chosen in them. Showing the dialog lays out its controls
// from the options, so the range group is hidden after that. User-interface thread only.
#pragma once

#include <QPrintDialog>

class CPrintDialog : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

    void setVisible(bool visible) override;
};
