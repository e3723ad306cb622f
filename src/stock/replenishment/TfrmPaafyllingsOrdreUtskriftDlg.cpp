/*
 * Offers three stacked buttons, each bound to its own result code. A click stores the code in
 * result_ and closes the dialog, after which Execute() hands the code to the caller.
 */
#include "stock/replenishment/TfrmPaafyllingsOrdreUtskriftDlg.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmPaafyllingsOrdreUtskriftDlg::TfrmPaafyllingsOrdreUtskriftDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPaafyllingsOrdreUtskriftDlg"));
    setWindowTitle(QStringLiteral("Utskrift av innkommende kolli-liste"));
    auto* layout = new QVBoxLayout(this);
    auto button = [this, layout](const QString& caption, const char* name, TPrintResult result) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        made->setMinimumHeight(56);
        layout->addWidget(made);
        connect(made, &QPushButton::clicked, this, [this, result] {
            // Stored before the dialog closes, because exec() returns once it has closed and
            // Execute() reads the value then.
            result_ = result;
            if (result == presNone)
                reject();
            else
                accept();
        });
        return made;
    };
    btnPrintIncomingParcels = button(QStringLiteral("Skriv ut liste over innkommende kolli"),
                                     "btnPrintIncomingParcels", presPrintIncomingParcels);
    btnPrintIncomingParcelsWithContent =
        button(QStringLiteral("Skriv ut liste over innkommende kolli med innhold"),
               "btnPrintIncomingParcelsWithContent", presPrintIncomingParcelsWithContent);
    btnCancel = button(QStringLiteral("Avbryt"), "btnCancel", presNone);
}

TPrintResult TfrmPaafyllingsOrdreUtskriftDlg::Execute()
{
    result_ = presNone;
    // Escape or the window frame can close the dialog without a button click, so a dialog that was
    // not accepted counts as presNone.
    return exec() == QDialog::Accepted ? result_ : presNone;
}

#include "moc_TfrmPaafyllingsOrdreUtskriftDlg.cpp"
