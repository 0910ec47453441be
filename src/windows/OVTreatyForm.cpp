/*
 * Builds two small windows: a modal dialog that asks how to answer another empire's treaty
 * proposal, and a tool window that shows one player message as read-only text. Ask fills the
 * dialog's two labels from the question, checks the accept choice, runs the dialog and turns the
 * checked radio button into an answer. OK is the only button and it accepts; closing the dialog
 * any other way gives no answer. ShowText replaces the message text and brings the window forward.
 */
#include "windows/OVTreatyForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "windows/FormParts.h"

namespace ov {

TfrmTreatyProposal::TfrmTreatyProposal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTreatyProposal"));
    setWindowTitle(QStringLiteral("Treaty Proposal"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("This Empire has proposed a treaty with you. How would you like to respond?"), this);
    text->setWordWrap(true);
    v->addWidget(text);
    lblEmpire = NamedLabel(QStringLiteral("lblEmpire"), this);
    QFont bold = lblEmpire->font();
    bold.setBold(true);
    // Scales the label's own font up by a fifth, so a 10-point font becomes 12 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblEmpire->setFont(bold);
    lblEmpire->setStyleSheet(QStringLiteral("color: red"));
    v->addWidget(lblEmpire);
    lblCurrentTreaty = NamedLabel(QStringLiteral("lblCurrentTreaty"), this);
    v->addWidget(lblCurrentTreaty);
    rgResponse = new QGroupBox(QStringLiteral("Response:"), this);
    rgResponse->setObjectName(QStringLiteral("rgResponse"));
    auto* radios = new QVBoxLayout(rgResponse);
    rbAccept = new QRadioButton(QStringLiteral("Accept Treaty Offer"), rgResponse);
    rbReject = new QRadioButton(QStringLiteral("Reject Treaty Offer"), rgResponse);
    rbNoReply = new QRadioButton(QStringLiteral("Don't Respond to Treaty Offer"), rgResponse);
    // The three buttons share rgResponse as their parent, so Qt keeps exactly one of them checked.
    for (QRadioButton* r : {rbAccept, rbReject, rbNoReply}) radios->addWidget(r);
    v->addWidget(rgResponse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    buttons->addWidget(btnOK);
    v->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(360);
}

std::optional<TreatyAnswer> TfrmTreatyProposal::Ask(const TreatyQuestion& q) {
    lblEmpire->setText(Q(q.lblEmpire));
    lblCurrentTreaty->setText(Q(q.lblCurrentTreaty));
    // Reset on every call, so an answer chosen in an earlier proposal never carries over to the
    // next one.
    rbAccept->setChecked(true);
    if (exec() != QDialog::Accepted) return std::nullopt;
    return Chosen();
}

TreatyAnswer TfrmTreatyProposal::Chosen() const {
    // Accept is the fallback: when neither Reject nor No Reply is checked, the answer is taAccept.
    if (rbReject->isChecked()) return taReject;
    if (rbNoReply->isChecked()) return taNoReply;
    return taAccept;
}

TfrmPlayerMessage::TfrmPlayerMessage(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmPlayerMessage"));
    setWindowTitle(QStringLiteral("Player Message"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    (new QVBoxLayout(this))->addWidget(Memo1);
    resize(420, 260);
}

void TfrmPlayerMessage::ShowText(const QString& text) {
    Memo1->setPlainText(text);
    // raise after show, so a message window that is already open comes to the front with the new
    // text replacing the old.
    show();
    raise();
}

}  // namespace ov
