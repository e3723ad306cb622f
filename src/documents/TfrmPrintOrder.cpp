/*
 * Builds a modal dialog with one button per print choice and hands the pressed choice back to the
 * caller. Each button's click runs choose(), which stores the selection and closes the dialog, and
 * that ends the exec() inside Execute().
 */
#include "documents/TfrmPrintOrder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPrintOrder::TfrmPrintOrder(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintOrder"));
    setWindowTitle(QStringLiteral("Utskrift av ordre"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Oppgi hva du ønsker å skrive ut."), this));
    const struct
    {
        const char* name;
        QString caption;
        TPrintSelection selection;
    } buttons[] = {
        {"btnNew", QStringLiteral("Skriv ut det som ikke er skrevet ut før"), pSelNew},
        {"btnAll", QStringLiteral("Hele bongen"), pSelAll},
        {"btnCurrent", QStringLiteral("Fra og med den markerte linjen i bongen"), pSelCurrentPosition},
        {"btnCancel", QStringLiteral("Avbryt"), pAbort}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(QLatin1String(b.name));
        button->setMinimumHeight(50);
        layout->addWidget(button);
        // The lambda needs its own copy, since the button table is gone once the constructor
        // returns.
        const TPrintSelection selection = b.selection;
        connect(button, &QPushButton::clicked, this, [this, selection] { choose(selection); });
    }
}

void TfrmPrintOrder::choose(TPrintSelection selection)
{
    SelectedReturnValue = selection;
    if (selection == pAbort)
        reject();
    else
        accept();
}

TPrintSelection TfrmPrintOrder::Execute()
{
    // Escape and the close box skip choose(), so this preset is what they return, even after an
    // earlier run picked something.
    SelectedReturnValue = pAbort;
    exec();
    return SelectedReturnValue;
}

#include "moc_TfrmPrintOrder.cpp"
