#pragma once
// TfrmConfig: the configuration window. It shows the display options of the viewer's settings
// (TViewerSettings) as a check list and its two fonts in font lists, and edits them there; the
// main window, which owns the settings, reads, applies and stores them. Created once at start
// and hidden; it floats on top of the main window.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

namespace ov {

class GameState;
class TDebugBox;
class TViewerSettings;

class TfrmConfig : public QWidget {
    Q_OBJECT

  public:
    /// g (for the bank draws) and settings outlive the window.
    TfrmConfig(GameState& g, TViewerSettings& settings, QWidget* parent = nullptr);

    /// The debug log window that SpeedButton2 shows and hides; may be null.
    void SetDebugBox(TDebugBox* box) { debugBox_ = box; }
    /// The main window, on which this window is centred; may be null.
    void SetMainWindow(QWidget* w) { mainWindow_ = w; }

    /// Shows the settings as they are: the check marks and the fonts (the font lists' choice is
    /// handed back to the settings). The main window calls it after it read the settings.
    void ShowSettings();

    /// A check mark was changed here (its flag is set in the settings): the caption of its
    /// option. The main window applies the settings.
    std::function<void(const std::string& caption)> OnOptionChanged;
    /// A main font was chosen here (set in the settings' options): the map takes it.
    std::function<void()> OnMainFontChanged;
    /// The window was hidden by the player or the main window (not by the desktop): what was
    /// changed is to be stored at once.
    std::function<void()> OnHidden;

    /// The stored font to use: name, or the desktop's own font in place of the default font
    /// when that is not installed.
    static std::string InstalledFont(const std::string& name);

    /// The check list item of that caption; null when there is none.
    QListWidgetItem* OptionItem(const QString& caption) const;

    QListWidget* chklbOptions;
    QLabel* lblConfigHelp;
    QComboBox *cmbMainFont, *cmbEmpireFont;
    QPushButton *btnClose, *SpeedButton1, *SpeedButton2;

  signals:
    /// The window was shown (true) or hidden (false): the main toolbar's "Config" button follows.
    void VisibilityChanged(bool visible);
    /// The bank draws of the ledger were recomputed.
    void LedgerChanged();

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    void ShowHelp(QListWidgetItem* item);
    void SetChecks();
    static void SelectFont(QComboBox* list, const std::string& name);
    /// The text the help line shows after "Bank Draws".
    QString BankDrawsText() const;
    /// The font a list shows; empty when it shows none.
    static std::string FontText(const QComboBox* list);

    GameState& g_;
    TViewerSettings& settings_;
    TDebugBox* debugBox_ = nullptr;
    QWidget* mainWindow_ = nullptr;
};

}  // namespace ov
