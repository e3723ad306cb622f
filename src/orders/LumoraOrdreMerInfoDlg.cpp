/*
 * Offers three kinds of order information as buttons and returns the one chosen: a choice button
 * stores its result before accepting, and Execute reads it once exec() has ended.
 */
#include "orders/LumoraOrdreMerInfoDlg.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmLumoraOrdreMerInfoDlg::TfrmLumoraOrdreMerInfoDlg(bool timelineAvailable, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmLumoraOrdreMerInfoDlg"));
    setWindowTitle(QStringLiteral("Velg hvilken informasjon du vil se"));
    auto* layout = new QVBoxLayout(this);
    // The click handler copies result instead of referring to it, because the click comes long
    // after this lambda and the constructor have returned.
    const auto choice = [this, layout](const char* name, const QString& caption,
                                       TLumoraOrdreMerInfoResult result) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, result] {
            result_ = result;
            accept();
        });
        return button;
    };
    btnTidslinje = choice("btnTidslinje", QStringLiteral("Se tidslinje..."), aomirTimeline);
    // Without the timeline the button stays visible but disabled, so the other choices keep their
    // places.
    btnTidslinje->setEnabled(timelineAvailable);
    btnHistorikk = choice("btnHistorikk", QStringLiteral("Endringshistorikk"), aomirHistory);
    btnInterninfo = choice("btnInterninfo", QStringLiteral("Interninformasjon"), aomirOrder);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    layout->addWidget(CancelBtn);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TLumoraOrdreMerInfoResult TfrmLumoraOrdreMerInfoDlg::Execute()
{
    // Reset first, so that a choice from an earlier run does not linger when the dialog is used
    // again.
    result_ = aomirCancel;
    return exec() == QDialog::Accepted ? result_ : aomirCancel;
}

#include "moc_LumoraOrdreMerInfoDlg.cpp"
