// CDeferredScroll: the two scroll bars of the waveform sheet. The scene moves at once for
// a line step, but a page step or a thumb drag only moves the thumb: the scene follows
// when the user lets the bar go, so a long scroll repaints once. Wheel turns over the
// bars, bars clamped by a smaller scene and programmatic scrolls move it at once.
// Positions and sizes are device pixels of the scene. User-interface thread only.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

#include <functional>

class QAbstractScrollArea;
class QEvent;
class QScrollBar;

class CDeferredScroll : public QObject {
public:
    // Scroll codes of the bars' events.
    enum ScrollCode {
        SB_LINEUP = 0,
        SB_LINEDOWN = 1,
        SB_PAGEUP = 2,
        SB_PAGEDOWN = 3,
        SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5,
        SB_TOP = 6,
        SB_BOTTOM = 7,
    };

    // area: the scroll area whose bars are driven (it must outlive the object); scrolled:
    // called whenever the scene's shown position may have changed (the owner repaints).
    CDeferredScroll(QAbstractScrollArea& area, std::function<void()> scrolled);

    // The scene's size and the client's: the bars' ranges; a page is a tenth of the scene,
    // a line a tenth of a page (at least 1 pixel each).
    void SetScrollSizes(QSize total, QSize client);
    QSize GetTotalSize() const { return m_total; }
    // The scene's point shown at the client's top-left corner.
    QPoint GetScrollPosition() const { return m_position; }
    // Scrolls there at once (kept inside the bars' ranges).
    void ScrollToPosition(QPoint position);
    // Scrolls so that the scene's point lies at the client's centre, as far as the bars allow.
    void CenterOnPoint(QPoint centre, QSize client);
    // Code of the last event of either bar.
    int GetLastScrollCode() const { return m_nLastScrollCode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bar {
        QScrollBar* bar;
        bool horizontal;
        bool released = false; // the thumb was let go; its move comes next
        int pending = -1;      // code of the action whose value change comes next
    };

    void Connect(Bar& bar);
    void OnAction(Bar& bar, int action);
    void OnValueChanged(Bar& bar, int value);
    // The mouse left the bar: the scene follows a page step or a thumb drag now.
    void OnEndScroll(Bar& bar);
    void Apply(const Bar& bar, int value);

    std::function<void()> m_scrolled;
    Bar m_horizontal;
    Bar m_vertical;
    QSize m_total;
    QPoint m_position;
    int m_nLastScrollCode = -1;
};
