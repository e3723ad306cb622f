/*
 * Asks for another break window and returns the choice as a number. The row in the list is itself
 * that number, so the order of the labels decides what callers get back. Execute sets the text and
 * the suggestion, runs the dialog and reads the row after OK.
 */
#include "timeclock/TfrmTimePauseKontroll.h"

#include "frame/ui/TouchControls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTimePauseKontroll::TfrmTimePauseKontroll(QWidget* parent)
    : TfrmGeneric(parent)
{
    setObjectName(QStringLiteral("frmTimePauseKontroll"));
    setWindowTitle(QStringLiteral("Korrigering av pausetrekk"));
    auto* layout = new QVBoxLayout(this);
    auto* notice =
        new QLabel(QStringLiteral("Pausetrekk ligger utenfor arbeidet tidsrom og må endres."), this);
    notice->setObjectName(QStringLiteral("lblMelding"));
    layout->addWidget(notice);
    lblTekst = new QLabel(this);
    lblTekst->setObjectName(QStringLiteral("lblTekst"));
    layout->addWidget(lblTekst);
    auto* group = new QGroupBox(QStringLiteral("Forslag til pausetrekk"), this);
    auto* groupLayout = new QVBoxLayout(group);
    lbPausetrekk = new QListWidget(group);
    lbPausetrekk->setObjectName(QStringLiteral("lbPausetrekk"));
    lbPausetrekk->addItems(WindowLabels());
    groupLayout->addWidget(lbPausetrekk);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // Accepting needs a current row, so -1 from Execute can only mean that the dialog was not
    // accepted.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (lbPausetrekk->currentRow() >= 0)
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    SetFixedSize(true);
    FormCreate();
}

// Built once and shared by reference. A new label belongs at the end, as inserting one earlier
// would shift the numbers of those after it.
const QStringList& TfrmTimePauseKontroll::WindowLabels()
{
    static const QStringList labels = {
        QStringLiteral("Ikke trekk pause"), QStringLiteral("Trekk pause 09-13"),
        QStringLiteral("Trekk pause 13-16"), QStringLiteral("Trekk pause 16-19"),
        QStringLiteral("Trekk pause 19-21")};
    return labels;
}

int TfrmTimePauseKontroll::Execute(const QString& text, int preselected)
{
    lblTekst->setText(text);
    // With five labels, 0 to 4 are valid: 2 marks "Trekk pause 13-16" and comes back as 2 if left
    // alone, while 5 or -1 clears the choice.
    lbPausetrekk->setCurrentRow(preselected >= 0 && preselected < lbPausetrekk->count() ? preselected : -1);
    if (exec() != QDialog::Accepted)
        return -1;
    return lbPausetrekk->currentRow();
}

#include "moc_TfrmTimePauseKontroll.cpp"
