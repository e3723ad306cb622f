/*
 * Shows a list of certificate lines and keeps the number of the chosen one. The caller fills
 * Certificates before showing the dialog and reads Selected after it closes.
 */
#include "browser/SelectCertForm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSslCertificate>
#include <QVBoxLayout>

TSelectCertForm::TSelectCertForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectCertForm"));
    setWindowTitle(QStringLiteral("Select a certificate"));
    auto* layout = new QVBoxLayout(this);
    CertificatesLb = new QListWidget(this);
    CertificatesLb->setObjectName(QStringLiteral("CertificatesLb"));
    layout->addWidget(CertificatesLb);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    SelectBtn = new QPushButton(QStringLiteral("Select"), this);
    SelectBtn->setObjectName(QStringLiteral("SelectBtn"));
    // Nothing is selected at first; the handler below enables the button.
    SelectBtn->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(SelectBtn);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // A selected line, not the list's current one: the list makes its first line current when it takes the
    // focus.
    connect(CertificatesLb, &QListWidget::itemSelectionChanged, this,
            [this] { SelectBtn->setEnabled(!CertificatesLb->selectedItems().isEmpty()); });
    connect(SelectBtn, &QPushButton::clicked, this, [this] {
        const QList<QListWidgetItem*> chosen = CertificatesLb->selectedItems();
        // Lines are added in the order of Certificates and never sorted, so the row is also the
        // index into that list.
        selected_ = chosen.isEmpty() ? -1 : CertificatesLb->row(chosen.first());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        selected_ = -1;
        reject();
    });
}

void TSelectCertForm::showEvent(QShowEvent* event)
{
    // The list is rebuilt at each show, so a reused dialog shows the present Certificates.
    // Resetting selected_ here also covers closing by Escape, which runs neither button's handler.
    CertificatesLb->clear();
    CertificatesLb->addItems(Certificates);
    selected_ = -1;
    QDialog::showEvent(event);
}

QString TSelectCertForm::Line(const QSslCertificate& certificate)
{
    // The expiry is converted to local time before the date is taken: 22:30 UTC on 31 May is shown
    // as 1 June at UTC+2.
    return certificate.subjectDisplayName() + QStringLiteral(" - ") + QStringLiteral("Valid until : ") +
           QLocale().toString(certificate.expiryDate().toLocalTime().date(), QLocale::ShortFormat);
}

#include "moc_SelectCertForm.cpp"
