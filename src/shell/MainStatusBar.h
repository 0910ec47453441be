#pragma once
// TMainStatusBar: the main window's status bar. On the left, short messages that need no box
// (a pick refused, an order given, the orders saved, what the range marks mean), each shown for
// a few seconds; on the right, whether the orders changed since they were sent to the turn
// mailbox, what is selected (name, owner, position) and the map's zoom.
// The main window calls Refresh whenever the selection, the zoom or the turn changes.

#include <QLabel>
#include <QStatusBar>
#include <QString>

namespace ov {

class GameState;

class TMainStatusBar : public QStatusBar {
    Q_OBJECT

  public:
    /// g outlives the bar.
    TMainStatusBar(const GameState& g, QWidget* parent = nullptr);

    /// Shows text on the left for ms milliseconds (0: until the next message).
    void ShowStatus(const QString& text, int ms = kMessageMs);
    /// Brings the selection and zoom texts up to date.
    void Refresh();
    /// The note on the orders sent ("Changed since sent: not sent yet"); empty hides it.
    void SetOrdersNote(const QString& text);

    /// "System: Sol (Kelvaro Empire) at 10, -4, 7" or "Unit: ..."; empty without a selection.
    static QString SelectionText(const GameState& g);
    /// "Zoom 3.5x"; empty without a turn.
    static QString ZoomText(const GameState& g);

    QLabel* lblOrdersNote;
    QLabel* lblSelection;
    QLabel* lblZoom;

    static constexpr int kMessageMs = 6000;

  private:
    const GameState& g_;
};

}  // namespace ov
