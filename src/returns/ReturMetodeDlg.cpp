/*
 * Asks how returned goods are to be registered: each button ends the modal dialog through choose
 * with its own TReturnMethod. Execute hands back that choice, with rmNone standing for cancel.
 */
#include "returns/ReturMetodeDlg.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmReturMetodeDlg::TfrmReturMetodeDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReturMetodeDlg"));
    setWindowTitle(QStringLiteral("Retur av varer"));
    auto* layout = new QVBoxLayout(this);
    const auto button = [&](const QString& caption, const char* name, TReturnMethod method) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(320, 56);
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, method] { choose(method); });
        return b;
    };
    btnManual = button(QStringLiteral("Registrere varene manuelt"), "btnManual", rmManual);
    btnFromReceipt = button(QStringLiteral("Retur fra opprinnelig bong..."), "btnFromReceipt", rmByReceipt);
    btnFromProductOrder = button(QStringLiteral("Retur av kundebestilling (ordrenr.)..."),
                                 "btnFromProductOrder", rmByProductOrder);
    layout->addSpacing(12);
    CancelBtn = button(QStringLiteral("Avbryt"), "CancelBtn", rmNone);
}

bool TfrmReturMetodeDlg::EnableProductOrderReturn() const
{
    // isHidden reflects what setVisible asked for even before the dialog is shown, when isVisible
    // would still be false.
    return !btnFromProductOrder->isHidden();
}

void TfrmReturMetodeDlg::SetEnableProductOrderReturn(bool enabled)
{
    btnFromProductOrder->setVisible(enabled);
}

void TfrmReturMetodeDlg::choose(TReturnMethod method)
{
    selected_ = method;
    if (method == rmNone)
        reject();
    else
        accept();
}

TReturnMethod TfrmReturMetodeDlg::Execute()
{
    // Closing with Esc or the title bar does not go through choose, so the choice of an earlier
    // run must be cleared here.
    selected_ = rmNone;
    exec();
    return selected_;
}

#include "moc_ReturMetodeDlg.cpp"
