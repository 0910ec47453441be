#include "windows/FormParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "game/GameState.h"

namespace ov {

void SetLabelText(QLabel* l, const std::string& text, TColor color) {
    l->setText(Q(text));
    l->setStyleSheet(text.empty() || color == 0 ? QString()
                                                : QStringLiteral("color: %1").arg(ToQColor(color).name()));
}

void SetColoredLabel(QLabel* l, const ColoredLabel& c) {
    SetLabelText(l, c.Text, c.Color);
}

QLabel* NamedLabel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QWidget* OrderPage(const QString& title, QWidget* body, QGroupBox*& box, QPushButton*& ok,
                   QPushButton*& cancel) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    box = new QGroupBox(title, w);
    (new QVBoxLayout(box))->addWidget(body);
    v->addWidget(box);
    v->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok = new QPushButton(QStringLiteral("OK"), w);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), w);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    return w;
}

void AddCommands(QGridLayout* grid, QWidget* parent, const std::vector<CommandSpec>& commands, int perRow) {
    int i = 0;
    for (const CommandSpec& c : commands) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QString::fromLatin1(c.Name));
        b->setText(QString::fromLatin1(c.Caption));
        b->setToolTip(QString::fromLatin1(c.Hint));
        b->setEnabled(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        *c.Button = b;
        if (c.OnClick) QObject::connect(b, &QToolButton::clicked, parent, c.OnClick);
        grid->addWidget(b, i / perRow, i % perRow);
        ++i;
    }
}

}  // namespace ov
