/*
 * Lets the user pick one of three ways to receive goods and returns its number, or 0 for none.
 * Every button goes through choose, which stores the number and closes the dialog; Execute then
 * returns the stored number.
 */
#include "stock/receipt/TfrmVaremottakMetodeVelger.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVaremottakMetodeVelger::TfrmVaremottakMetodeVelger(QWidget* parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("frmVaremottakMetodeVelger"));
    setWindowTitle(QStringLiteral("Velg metode for varemottak"));
    SetFixedSize(true);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Velg metode for varemottak"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    title->setFont(bold);
    layout->addWidget(title);
    auto* note = new QLabel(
        QStringLiteral("(Ny metode brukes på noen bestillinger hvor bestillingsprosessen automatiseres."),
        this);
    note->setEnabled(false);
    layout->addWidget(note);
    // The method is captured by value, because the connection outlives this call.
    auto button = [this, layout](const QString& caption, const char* name, int method) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        made->setMinimumHeight(60);
        layout->addWidget(made);
        connect(made, &QPushButton::clicked, this, [this, method] { choose(method); });
        return made;
    };
    btnVaremottak = button(QStringLiteral("Varemottak"), "btnVaremottak", 1);
    btnVaremottakNy = button(QStringLiteral("Varemottak (ny metode)"), "btnVaremottakNy", 2);
    btnVaremottakPaafyllingsordre =
        button(QStringLiteral("Varemottak av påfyllingsordre"), "btnVaremottakPaafyllingsordre", 3);
    // Cancel takes the same path with 0, so it accepts the dialog too; the number tells the
    // outcome, not the dialog's result code.
    btnCancel = button(QStringLiteral("Avbryt"), "btnCancel", 0);
    FormCreate();
}

void TfrmVaremottakMetodeVelger::choose(int method)
{
    FValgtMetode = method;
    accept();
}

int TfrmVaremottakMetodeVelger::Execute()
{
    // Reset before each run, so that leaving with Escape returns 0 and not, say, the 2 chosen last
    // time.
    FValgtMetode = 0;
    exec();
    return FValgtMetode;
}

#include "moc_TfrmVaremottakMetodeVelger.cpp"
