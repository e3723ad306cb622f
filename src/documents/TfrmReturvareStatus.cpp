/*
 * Puts up a modal question with three buttons and returns a status number for the answer. A click
 * goes through choose(), Escape through the overridden reject(); both set fStatus before the
 * dialog closes, and Execute() reads it once exec() returns.
 */
#include "documents/TfrmReturvareStatus.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmReturvareStatus::TfrmReturvareStatus(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmReturvareStatus"));
    setWindowTitle(QStringLiteral("Status på returvare"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Oppgi status på returvare"), this));
    const struct
    {
        const char* name;
        QString caption;
        int status;
    } buttons[] = {{"btnSellable", QStringLiteral("Varen er OK og kan selges igjen"), 1},
                   {"btnDefective", QStringLiteral("Varen er defekt og kan ikke selges igjen"), 0},
                   {"btnCancel", QStringLiteral("Avbryt"), -1}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(QLatin1String(b.name));
        button->setMinimumHeight(50);
        layout->addWidget(button);
        const int status = b.status;
        connect(button, &QPushButton::clicked, this, [this, status] { choose(status); });
    }
}

void TfrmReturvareStatus::choose(int status)
{
    fStatus = status;
    // done() closes the dialog without calling reject(), so the status just stored stands; status
    // 0 is a real answer and closes as accepted.
    done(status == -1 ? QDialog::Rejected : QDialog::Accepted);
}

// Without a close box only the buttons end it; Escape counts as "Avbryt".
void TfrmReturvareStatus::reject()
{
    fStatus = -1;
    QDialog::reject();
}

int TfrmReturvareStatus::Execute()
{
    // Clears the answer of an earlier run of the same dialog.
    fStatus = -1;
    exec();
    return fStatus;
}

#include "moc_TfrmReturvareStatus.cpp"
