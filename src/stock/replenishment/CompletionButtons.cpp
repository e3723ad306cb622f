/*
 * Builds the two closing buttons of a dialog and ties them to its accept and reject. The dialog
 * owns the buttons, while the caller must place the row in a layout.
 */
#include "stock/replenishment/CompletionButtons.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

CompletionButtons::CompletionButtons(QDialog& dialog, Prompter& prompter, std::function<bool()> complete)
    : row(new QHBoxLayout)
    , btnComplete(new QPushButton(QStringLiteral("Fullfør"), &dialog))
    , btnCancel(new QPushButton(QStringLiteral("Avbryt"), &dialog))
{
    btnComplete->setObjectName(QStringLiteral("btnComplete"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    row->addStretch();
    for (QPushButton* button : {btnComplete, btnCancel}) {
        button->setMinimumSize(120, 50);
        row->addWidget(button);
    }
    QObject::connect(btnCancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // The step is captured by value, so it outlives this struct; the dialog and prompter are
    // references and must outlive the connection. A false result or EAbort leaves the dialog open
    // without a message.
    QObject::connect(btnComplete, &QPushButton::clicked, &dialog, [&dialog, &prompter, complete] {
        try {
            if (complete())
                dialog.accept();
        } catch (const EAbort&) {
        } catch (const Exception& error) {
            prompter.showMessage(error.message(), TMsgDlgType::mtError);
        }
    });
}
