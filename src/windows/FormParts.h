#pragma once
// Pieces the object windows share: text and colour conversions, coloured labels, an order page
// with its OK and Cancel buttons, and a row of order commands.

#include <QColor>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "starmap/Loc3D.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace ov {

struct ColoredLabel;

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string S(const QString& s) {
    return s.toStdString();
}
/// A colour kept as 0xBBGGRR.
inline QColor ToQColor(TColor c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

/// Shows text in colour (the label's own colour when the text is empty).
void SetLabelText(QLabel* l, const std::string& text, TColor color);
void SetColoredLabel(QLabel* l, const ColoredLabel& c);
/// A label with an object name that wraps its text.
QLabel* NamedLabel(const QString& name, QWidget* parent);

/// An order page: body in a group box with title, then OK (the default button) and Cancel at
/// the bottom right. box, ok and cancel receive the parts.
QWidget* OrderPage(const QString& title, QWidget* body, QGroupBox*& box, QPushButton*& ok,
                   QPushButton*& cancel);

/// One order command of a window's tool bar.
struct CommandSpec {
    QToolButton** Button;
    const char* Name;
    const char* Caption;
    const char* Hint;
    std::function<void()> OnClick;
};
/// The commands as disabled buttons in rows of perRow in grid.
void AddCommands(QGridLayout* grid, QWidget* parent, const std::vector<CommandSpec>& commands, int perRow);

}  // namespace ov
