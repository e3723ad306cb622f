/*
 * Checks a period for open matters before a time list and lets the user stop or go on regardless.
 * The constructor builds the dialog; Execute then asks TimeControlFindings through the database
 * connection of the approval screen, fills the labels and the list, and opens the dialog modally
 * only when there are findings. The screen is held by reference, so it must outlive this dialog.
 */
#include "timeclock/TfrmTimeKontroll.h"

#include "frame/ui/TouchControls.h"
#include "timeclock/TfrmTimeGodkjenning.h"
#include "timeclock/TimeControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTimeKontroll::TfrmTimeKontroll(TfrmTimeGodkjenning& screen, QWidget* parent)
    : TfrmGeneric(parent)
    , screen_(screen)
{
    setObjectName(QStringLiteral("frmTimeKontroll"));
    setWindowTitle(QStringLiteral("Timekontroll"));
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(
        QStringLiteral(
            "Denne funksjonen kontrollerer at det finnes stemplinger for alle dager hvor det er "
            "arbeidsplan, og at alle stemplinger er godkjent eller avvist i tidsintervallet som du oppgir "
            "nedenfor."),
        this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    lblPeriode = new QLabel(this);
    lblPeriode->setObjectName(QStringLiteral("lblPeriode"));
    lblOverskrift = new QLabel(this);
    lblOverskrift->setObjectName(QStringLiteral("lblOverskrift"));
    lbFunn = new QListWidget(this);
    lbFunn->setObjectName(QStringLiteral("lbFunn"));
    pnlAlleOK = new QLabel(QStringLiteral("Alle stemplinger er OK"), this);
    pnlAlleOK->setObjectName(QStringLiteral("pnlAlleOK"));
    for (QWidget* part : {static_cast<QWidget*>(lblPeriode), static_cast<QWidget*>(lblOverskrift),
                          static_cast<QWidget*>(lbFunn), static_cast<QWidget*>(pnlAlleOK)})
        layout->addWidget(part);
    auto* buttons = new QHBoxLayout;
    OKBtn = TouchControls::button(QStringLiteral("Utskrift likevel"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // These two slots give exec its result, and Execute compares it with Accepted, so any ending
    // other than accept counts as "Avbryt".
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// The end of the period comes before its start here, while TimeControlFindings takes the start
// first; both are QDateTime, so a swapped pair would compile unnoticed.
bool TfrmTimeKontroll::Execute(const std::optional<QString>& An_IdFilter, const QDateTime& ATil,
                               const QDateTime& AFra)
{
    const QStringList findings = TimeControlFindings(screen_.Services().connection, An_IdFilter, AFra, ATil);
    const QLocale locale;
    const QString format = QStringLiteral("dddd d. MMM");
    lblPeriode->setText(locale.toString(AFra, format) + QStringLiteral(" - ") +
                        locale.toString(ATil, format));
    // The number is the count of lines in the list: three findings give "(3 stk.)".
    lblOverskrift->setText(
        QStringLiteral("Følgende må fullføres/korrigeres før timelisten er gyldig (%1 stk.)")
            .arg(findings.size()));
    lbFunn->addItems(findings);
    pnlAlleOK->setVisible(findings.isEmpty());
    if (findings.isEmpty())
        return true;
    return exec() == QDialog::Accepted;
}

#include "moc_TfrmTimeKontroll.cpp"
