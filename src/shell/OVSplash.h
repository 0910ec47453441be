#pragma once
// TfrmSplash: the picture shown while the viewer starts. It fades in from fully transparent,
// then shows the version and stays until the first turn is open.

#include <QWidget>

class QLabel;

namespace ov {

class TfrmSplash : public QWidget {
    Q_OBJECT

  public:
    explicit TfrmSplash(QWidget* parent = nullptr);

    /// Shows the window centred on the screen and raises its opacity by 8 every 25 ms until it
    /// is opaque (248 and above count as 255), then shows "v" + the version and waits 500 ms.
    /// Events are handled meanwhile.
    void FadeIn();
    /// The opacity reached, 0 to 255.
    int Opacity() const { return opacity_; }

    QLabel* lblPicture = nullptr;
    QLabel* lblVersion = nullptr;

  private:
    int opacity_ = 0;
};

}  // namespace ov
