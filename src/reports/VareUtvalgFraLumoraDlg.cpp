/*
 * Asks for the number of a price offer and fetches its product lines from the back office
 * database. The OK button leads to OKBtnClick, which checks the number, runs the query and closes
 * the dialog as accepted once the lines are stored. Bad input, an empty result and a database
 * error each show a message and leave the dialog open for another try. Execute returns true after
 * such an acceptance, so the lines are there for the caller by then.
 */
#include "reports/VareUtvalgFraLumoraDlg.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVareUtvalgFraLumoraDlg::TfrmVareUtvalgFraLumoraDlg(db::Connection& backOffice, QString avdNr,
                                                       Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , backOffice_(backOffice)
    , avdNr_(std::move(avdNr))
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmVareUtvalgFraLumoraDlg"));
    setWindowTitle(QStringLiteral("Hent varer fra utvalg"));
    mePrisTilbudNr = new QLineEdit(this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Oppgi pristilbud nummer:"), mePrisTilbudNr);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Goes through the check and the query instead of straight to accept, so the dialog cannot
    // close as accepted without lines.
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    mePrisTilbudNr->setFocus();
}

bool TfrmVareUtvalgFraLumoraDlg::Execute()
{
    return exec() == QDialog::Accepted;
}

void TfrmVareUtvalgFraLumoraDlg::OKBtnClick()
{
    bool ok = false;
    // Surrounding blanks are removed, so " 42 " is read as 42. Empty text, letters and numbers too
    // large for an int clear ok.
    const int offer = mePrisTilbudNr->text().trimmed().toInt(&ok);
    if (!ok) {
        prompter_.showMessage(QStringLiteral("Du må oppgi et gyldig pristilbud nummer"),
                              TMsgDlgType::mtError);
        return;
    }
    try {
        // EXISTS tests whether the offer applies to the department without joining its customers
        // in, so several matching customers do not repeat the product lines. The parameters follow
        // the question marks: offer first, department second.
        const db::Rows rows = backOffice_.query(
            QStringLiteral("SELECT pl_va_id, va_navn, pl_pris FROM pristilbudlinje "
                           "JOIN pristilbud ON (pl_pr_id = pr_id) JOIN vare ON (pl_va_id = va_id) "
                           "WHERE pr_id = ? AND EXISTS (SELECT 1 FROM pristilbudinternkunde "
                           "JOIN internkunde ON (ik_ku_id = pb_ik_ku_id) "
                           "WHERE pb_pr_id = pr_id AND ik_avdelingsnummer = ?) ORDER BY pl_va_id"),
            {offer, avdNr_});
        // Covers an unknown number, an offer for other departments and an offer without lines
        // alike.
        if (rows.isEmpty()) {
            prompter_.showMessage(
                QStringLiteral("Finner ikke et pristilbud på dette nummeret som gjelder din butikk"),
                TMsgDlgType::mtInformation);
            return;
        }
        // Cleared after the result is known to have rows, so the new lines replace earlier ones
        // instead of being added to them.
        lines_.clear();
        for (int row = 0; row < rows.size(); ++row)
            lines_.append(OfferLine{rows.value(row, QStringLiteral("pl_va_id")).toString().trimmed(),
                                    rows.value(row, QStringLiteral("va_navn")).toString().trimmed(),
                                    Money::fromSqlValue(rows.value(row, QStringLiteral("pl_pris")))});
    } catch (const Exception& e) {
        prompter_.showMessage(e.message(), TMsgDlgType::mtError);
        return;
    }
    accept();
}

#include "moc_VareUtvalgFraLumoraDlg.cpp"
