#pragma once
// TDebugBox: the debug log window, a developer aid. It shows the lines of the game's DebugLog
// (written only while the "Debug Mode" option is on), can clear them, add a time stamp, save
// them to a text file and load one. It is created once at start, hidden, 350 x 600 pixels at
// the top right of the screen, and has no influence on the game.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

namespace ov {

class DebugLog;

class TDebugBox : public QWidget {
    Q_OBJECT

  public:
    explicit TDebugBox(QWidget* parent = nullptr);
    ~TDebugBox() override;

    /// Shows every line the log keeps from now on; the log must outlive the window, or be
    /// detached first.
    void Attach(DebugLog& log);
    void Detach();

    void AddLine(const QString& text);
    /// The lines shown, one per line of text.
    QString Text() const { return memo->toPlainText(); }
    /// Places the window at the top right of the screen's work area, 350 x 600 or less, its
    /// frame inside the work area.
    void PlaceAtTopRight();

    /// Writes the lines to a text file (through a temporary file); false when it fails.
    bool SaveToFile(const QString& path) const;
    /// Replaces the lines with a text file's; false when it cannot be read.
    bool LoadFromFile(const QString& path);

    /// Asks where Save writes the lines (empty on Cancel); a Save dialog unless replaced.
    std::function<QString()> ChooseSaveFile;
    /// Hears where Save wrote the lines (SavedToText), for the main window's status bar.
    std::function<void(const QString&)> OnSaved;

    QPlainTextEdit* memo;
    QPushButton *btnLoad, *btnSave, *btnClear, *btnTimeStamp, *btnHide;

  protected:
    /// Esc closes the window.
    void keyPressEvent(QKeyEvent* e) override;

  private:
    DebugLog* log_ = nullptr;
};

}  // namespace ov
