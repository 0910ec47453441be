/*
 * A tool dialog that gathers a place as X, Y and Z, typed in or filled from the known systems or
 * units lists. The lists come from the game state's lists and are built lazily: TurnChanged marks
 * them stale, and they are filled when the dialog shows, or at once if it is already visible. The
 * radio buttons switch the mode through SetMode, which enables either the edits or one list. OK
 * and Cancel only accept or reject; the dialog does not act on the coordinates itself.
 */
#include "windows/OVGoto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "models/GotoModel.h"
#include "session/GameState.h"
#include "windows/FormParts.h"

namespace ov {

namespace {

// Item text is the entry's display name; item data keeps the raw entry, which ListChanged parses
// into a place. Signals are blocked so that refilling does not run ListChanged.
void FillGotoList(QComboBox* box, const GotoList& entries) {
    const QSignalBlocker block(box);
    box->clear();
    // The loader's lists start with the empty entry; an empty turn still gets one.
    if (entries.empty() || !entries[0].empty()) box->addItem(QString(), QString());
    for (size_t i = 0; i < entries.size(); ++i) box->addItem(Q(GotoEntryName(entries[i])), Q(entries[i]));
    box->setCurrentIndex(0);
}

}  // namespace

TfrmGoto::TfrmGoto(const GameState& g, QWidget* parent) : QDialog(parent, Qt::Tool), g_(g) {
    setObjectName(QStringLiteral("frmGoto"));
    setWindowTitle(QStringLiteral("Go To"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);

    rbCoords = new QRadioButton(QStringLiteral("Coords:"), this);
    rbSystem = new QRadioButton(QStringLiteral("System"), this);
    rbUnit = new QRadioButton(QStringLiteral("Unit"), this);
    rbCoords->setObjectName(QStringLiteral("rbCoords"));
    rbSystem->setObjectName(QStringLiteral("rbSystem"));
    rbUnit->setObjectName(QStringLiteral("rbUnit"));
    connect(rbCoords, &QRadioButton::clicked, this, [this] { rbCoordsClick(); });
    connect(rbSystem, &QRadioButton::clicked, this, [this] { rbSystemClick(); });
    connect(rbUnit, &QRadioButton::clicked, this, [this] { rbUnitClick(); });

    auto* coords = new QHBoxLayout;
    coords->setSpacing(4);
    // Each tuple holds the address of an edit field, so the loop creates the label and edit for X,
    // Y and Z and stores each edit in its field.
    for (auto [edit, name, caption] :
         {std::tuple{&edtXLoc, "edtXLoc", "X:"}, std::tuple{&edtYLoc, "edtYLoc", "Y:"},
          std::tuple{&edtZLoc, "edtZLoc", "Z:"}}) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(QString::fromUtf8(name));
        (*edit)->setFixedWidth(48);
        label->setBuddy(*edit);
        coords->addWidget(label);
        coords->addWidget(*edit);
    }
    coords->addStretch(1);
    grid->addWidget(rbCoords, 0, 0);
    grid->addLayout(coords, 0, 1);

    // The lambda captures the list's pointer, so one ListChanged serves both combo boxes.
    for (auto [box, name, row, radio] : {std::tuple{&cmbGotoSystem, "cmbGotoSystem", 1, rbSystem},
                                         std::tuple{&cmbGotoUnit, "cmbGotoUnit", 2, rbUnit}}) {
        *box = new QComboBox(this);
        (*box)->setObjectName(QString::fromUtf8(name));
        (*box)->setMinimumWidth(170);
        (*box)->setMaxVisibleItems(20);
        QComboBox* list = *box;
        connect(list, &QComboBox::currentIndexChanged, this, [this, list] { ListChanged(list); });
        grid->addWidget(radio, row, 0);
        grid->addWidget(list, row, 1);
    }

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // As the default button, OK is pressed by Enter in the coordinate edits.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 3, 0, 1, 2);

    // The dialog is not yet visible here, so this only marks the lists stale; they are first
    // filled at the first showing.
    TurnChanged();
    rbCoordsClick();
}

void TfrmGoto::TurnChanged() {
    // Filled when the dialog is next shown: a large turn has thousands of entries, and most
    // turns are stepped through without going anywhere.
    listsStale_ = true;
    // When the dialog is open during a turn change, its lists are replaced at once so they never
    // show the old turn.
    if (isVisible()) FillLists();
}

void TfrmGoto::FillLists() {
    listsStale_ = false;
    FillGotoList(cmbGotoSystem, g_.Lists.cmbGotoSystem);
    FillGotoList(cmbGotoUnit, g_.Lists.cmbGotoUnit);
}

// Both lists go back to the empty entry with signals blocked, so a mode switch leaves the
// coordinates already in the edits as they are.
void TfrmGoto::SetMode(bool coords, QComboBox* enabledList) {
    for (QLineEdit* e : {edtXLoc, edtYLoc, edtZLoc}) e->setEnabled(coords);
    for (QComboBox* list : {cmbGotoSystem, cmbGotoUnit}) {
        const QSignalBlocker block(list);
        list->setCurrentIndex(0);
        list->setEnabled(list == enabledList);
    }
}

void TfrmGoto::rbCoordsClick() {
    rbCoords->setChecked(true);
    SetMode(true, nullptr);
}

void TfrmGoto::rbSystemClick() {
    rbSystem->setChecked(true);
    SetMode(false, cmbGotoSystem);
}

void TfrmGoto::rbUnitClick() {
    rbUnit->setChecked(true);
    SetMode(false, cmbGotoUnit);
}

void TfrmGoto::ListChanged(QComboBox* list) {
    // The empty entry (index 0), no entry (-1) and an entry GotoEntryPlace cannot parse all leave
    // the three coordinates untouched.
    if (list->currentIndex() < 1) return;
    const std::optional<Place3> p = GotoEntryPlace(S(list->currentData().toString()));
    if (!p) return;
    edtXLoc->setText(QString::number((*p)[0]));
    edtYLoc->setText(QString::number((*p)[1]));
    edtZLoc->setText(QString::number((*p)[2]));
}

void TfrmGoto::showEvent(QShowEvent* e) {
    // Each showing starts afresh: stale lists are filled, the edits emptied and the coordinate
    // mode chosen, so no place from an earlier use remains.
    QDialog::showEvent(e);
    if (listsStale_) FillLists();
    for (QLineEdit* edit : {edtXLoc, edtYLoc, edtZLoc}) edit->clear();
    rbCoordsClick();
    edtXLoc->setFocus();
}

}  // namespace ov
