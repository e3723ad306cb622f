/*
 * Takes a customer QR code and a coupon code in two text fields and hands them back as a pair.
 * NiuWindow::Execute builds a fresh dialog on the active window, fills in the current codes, runs
 * it and reads the fields while the dialog still exists. Every change of text goes to updateOk,
 * which keeps OK disabled while both fields are blank.
 */
#include "sales/dialogs/NiuDlg.h"

#include "frame/ui/TouchControls.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmNiuDlg::TfrmNiuDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Niu"));
    Niu_CustomerQrCode = new QLineEdit(this);
    Niu_CustomerQrCode->setObjectName(QStringLiteral("Niu_CustomerQrCode"));
    Niu_CustomerQrCode->setMaxLength(512);
    Niu_CouponCode = new QLineEdit(this);
    Niu_CouponCode->setObjectName(QStringLiteral("Niu_CouponCode"));
    Niu_CouponCode->setMaxLength(512);
    cxButton1 = TouchControls::button(QStringLiteral("Fjern"), QStringLiteral("cxButton1"), this);
    cxButton2 = TouchControls::button(QStringLiteral("Fjern"), QStringLiteral("cxButton2"), this);
    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    OKBtn->setDefault(true);
    // Both fields start empty, and setting an empty text emits no textChanged, so the disabled
    // state has to be set here.
    OKBtn->setEnabled(false);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);

    for (QLineEdit* field : {Niu_CustomerQrCode, Niu_CouponCode})
        connect(field, &QLineEdit::textChanged, this, &TfrmNiuDlg::updateOk);
    // Pairs each remove button with its field. The init capture copies the pointer, as C++17 does
    // not let a structured binding be captured by name. Focus returns to the emptied field, ready
    // for the next scan.
    for (auto [button, field] :
         {std::pair{cxButton1, Niu_CustomerQrCode}, std::pair{cxButton2, Niu_CouponCode}})
        connect(button, &QPushButton::clicked, field, [field = field] {
            field->clear();
            field->setFocus();
        });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Skann Niu kunde QR kode"), this), 0, 0, 1, 2);
    fields->addWidget(Niu_CustomerQrCode, 1, 0);
    fields->addWidget(cxButton1, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Skann Niu kupong kode"), this), 2, 0, 1, 2);
    fields->addWidget(Niu_CouponCode, 3, 0);
    fields->addWidget(cxButton2, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

bool TfrmNiuDlg::Execute()
{
    return exec() == QDialog::Accepted;
}

void TfrmNiuDlg::updateOk()
{
    // Spaces alone do not count as a code; one filled field is enough.
    OKBtn->setEnabled(!Niu_CustomerQrCode->text().trimmed().isEmpty() ||
                      !Niu_CouponCode->text().trimmed().isEmpty());
}

std::optional<NiuCodeTexts> NiuWindow::Execute(const NiuCodeTexts& current)
{
    TfrmNiuDlg dialog(QApplication::activeWindow());
    // Filling in a code that is not blank fires textChanged, so OK is already enabled when the
    // dialog opens on existing codes.
    dialog.Niu_CustomerQrCode->setText(current.CustomerQrCode);
    dialog.Niu_CouponCode->setText(current.CouponCode);
    // Cancel gives no value, which the caller can tell apart from a pair where one code is empty.
    if (!dialog.Execute())
        return std::nullopt;
    return NiuCodeTexts{dialog.Niu_CustomerQrCode->text(), dialog.Niu_CouponCode->text()};
}

#include "moc_NiuDlg.cpp"
