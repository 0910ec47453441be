#pragma once
// TfrmGoto: the go-to dialog (F12). The place is typed as X, Y and Z, or taken from the lists of
// known systems and units (choosing an entry fills the three coordinates); the main window
// reads the coordinates after OK and centres the map there (GotoModel checks them).

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ov {

class GameState;

class TfrmGoto : public QDialog {
    Q_OBJECT

  public:
    /// g outlives the dialog.
    TfrmGoto(const GameState& g, QWidget* parent);

    /// A turn was loaded: the system and unit lists are filled again from it (when the dialog is
    /// shown).
    void TurnChanged();
    /// The three modes, as a click on their choice does.
    void rbCoordsClick();
    void rbSystemClick();
    void rbUnitClick();

    QRadioButton *rbCoords = nullptr, *rbSystem = nullptr, *rbUnit = nullptr;
    QLineEdit *edtXLoc = nullptr, *edtYLoc = nullptr, *edtZLoc = nullptr;
    QComboBox *cmbGotoSystem = nullptr, *cmbGotoUnit = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;

  protected:
    /// The edits are emptied, the coordinate mode entered and the focus put on X.
    void showEvent(QShowEvent* e) override;

  private:
    void ListChanged(QComboBox* list);
    void SetMode(bool coords, QComboBox* enabledList);
    void FillLists();

    const GameState& g_;
    bool listsStale_ = true;
};

}  // namespace ov
