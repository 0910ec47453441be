/*
 * Builds the main window's status bar: a timed message area and three permanent labels for an
 * orders note, the selection and the zoom. Refresh rebuilds the last two from the GameState held
 * by reference.
 */
#include "shell/MainStatusBar.h"

#include "game/RecordFields.h"
#include "session/GameState.h"

namespace ov {

namespace {

QString Owner(const GameState& g, int32_t player) {
    // A player of 0 or below has no owner. With PlayerNum 3 and no empire name, Owner(g, 3) gives
    // "player 3, yours".
    if (player <= 0) return QStringLiteral("unowned");
    const std::string empire = g.GetPlayerField(player, pfEmpireName);
    const QString name =
        empire.empty() ? QStringLiteral("player %1").arg(player) : QString::fromStdString(empire);
    return player == g.PlayerNum ? QStringLiteral("%1, yours").arg(name) : name;
}

QString Describe(const GameState& g, const char* kind, const TLoc3D& o) {
    // The first arg fills %1 to %3 and each later arg fills the next marker, so X, Y and Z land in
    // %4, %5 and %6.
    return QStringLiteral("%1: %2 (%3) at %4, %5, %6")
        .arg(QString::fromUtf8(kind), QString::fromStdString(o.Text), Owner(g, o.Player))
        .arg(o.X)
        .arg(o.Y)
        .arg(o.Z);
}

}  // namespace

TMainStatusBar::TMainStatusBar(const GameState& g, QWidget* parent) : QStatusBar(parent), g_(g) {
    setObjectName(QStringLiteral("StatusBar1"));
    lblOrdersNote = new QLabel(this);
    lblOrdersNote->setObjectName(QStringLiteral("lblOrdersNote"));
    lblOrdersNote->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; }"));
    lblOrdersNote->hide();
    lblSelection = new QLabel(this);
    lblSelection->setObjectName(QStringLiteral("lblSelection"));
    lblZoom = new QLabel(this);
    lblZoom->setObjectName(QStringLiteral("lblZoom"));
    // The label is at least as wide as "Zoom 50.00x" plus 8 pixels, so its width stays put while
    // the zoom changes.
    lblZoom->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Zoom 50.00x")) + 8);
    addPermanentWidget(lblOrdersNote);
    addPermanentWidget(lblSelection);
    addPermanentWidget(lblZoom);
}

void TMainStatusBar::ShowStatus(const QString& text, int ms) {
    showMessage(text, ms);
}

void TMainStatusBar::Refresh() {
    lblSelection->setText(SelectionText(g_));
    lblZoom->setText(ZoomText(g_));
}

void TMainStatusBar::SetOrdersNote(const QString& text) {
    lblOrdersNote->setText(text);
    // An empty text hides the note.
    lblOrdersNote->setVisible(!text.isEmpty());
}

QString TMainStatusBar::SelectionText(const GameState& g) {
    QStringList parts;
    if (g.SelSysObj) parts << Describe(g, "System", *g.SelSysObj);
    if (g.SelUnitObj) parts << Describe(g, "Unit", *g.SelUnitObj);
    return parts.join(QStringLiteral("   "));
}

QString TMainStatusBar::ZoomText(const GameState& g) {
    // With no report open the label is blank. A scale of 2.5 shows "Zoom 2.50x", and 12 shows
    // "Zoom 12.0x".
    if (g.TurnFileA.empty()) return {};
    return QStringLiteral("Zoom %1x")
        .arg(static_cast<double>(g.Map.FScale), 0, 'f', g.Map.FScale < 10 ? 2 : 1);
}

}  // namespace ov
