#pragma once
// TfrmTreatyProposal: the modal question how to answer a treaty another empire proposed, and
// TfrmPlayerMessage: the window that shows one message of another player in full.

#include <QDialog>
#include <QWidget>

#include "models/PlayerWindowModel.h"

class QLabel;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ov {

class TfrmTreatyProposal : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmTreatyProposal(QWidget* parent = nullptr);

    /// Shows the question modally with "Accept Treaty Offer" chosen. The chosen answer after
    /// OK; none when the dialog was closed any other way.
    std::optional<TreatyAnswer> Ask(const TreatyQuestion& q);
    /// The answer the radio group holds now.
    TreatyAnswer Chosen() const;

    QLabel *lblEmpire = nullptr, *lblCurrentTreaty = nullptr;
    QGroupBox* rgResponse = nullptr;
    /// Accept, Reject, Don't Respond.
    QRadioButton *rbAccept = nullptr, *rbReject = nullptr, *rbNoReply = nullptr;
    QPushButton* btnOK = nullptr;
};

class TfrmPlayerMessage : public QWidget {
    Q_OBJECT

  public:
    explicit TfrmPlayerMessage(QWidget* parent = nullptr);
    /// Shows text and brings the window to the front.
    void ShowText(const QString& text);

    QPlainTextEdit* Memo1 = nullptr;
};

}  // namespace ov
