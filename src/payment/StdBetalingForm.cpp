/*
 * Lets the user pick, or remove, the standard tender of the sale's customer or card. Execute reads
 * the card number and current standard from the sale, builds one button per tender and runs the
 * dialog. The buttons lead to choose, which hands the choice to StdTenderChoice; this dialog only
 * shows the result and writes nothing to the sale itself.
 */
#include "payment/StdBetalingForm.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/TouchControls.h"
#include "sales/Ordre.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmStdBetalingForm::TfrmStdBetalingForm(StdTenderChoice& choice, Prompter& prompter, QWidget* parent)
    : TfrmGeneric(parent)
    , choice_(choice)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmStdBetalingForm"));
    setWindowTitle(QStringLiteral("Oppgi standard betalinsmetode for valgt kunde/kort"));
    // Takes away the title bar's system menu and close button, leaving the buttons as the visible
    // ways out.
    setWindowFlags(windowFlags() & ~Qt::WindowSystemMenuHint & ~Qt::WindowCloseButtonHint);
    lblKort = new QLabel(this);
    lblKort->setObjectName(QStringLiteral("lblKort"));
    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    // The size is fixed here because buildButtons computes the button places from it before the
    // dialog is shown.
    pnlButtons->setFixedSize(640, 380);
    btnCancel = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("btnCancel"), this);
    btnRemove = TouchControls::button(QStringLiteral("Fjern standard betalingsmetode"),
                                      QStringLiteral("btnRemove"), this);
    btnRemove->setMinimumWidth(280);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRemove);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblKort);
    layout->addWidget(pnlButtons);
    layout->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnRemove, &QPushButton::clicked, this, [this] {
        choice_.RemoveStandard();
        accept();
    });
    SetFixedSize(true);
    FormCreate();
}

bool TfrmStdBetalingForm::Execute(Ordre& AfrmOrdre)
{
    // Kept in a member because choose needs it later, when a button is pressed.
    cardNumber_ = AfrmOrdre.memOrdre.asString(QStringLiteral("Or_SagioKort"));
    lblKort->setText(QStringLiteral("Kort: %1").arg(cardNumber_));
    const QString standardField = QStringLiteral("Or_Standard_Bf_Id");
    // -1 stands for no current standard.
    buildButtons(AfrmOrdre.memOrdre.isNull(standardField) ? -1 : AfrmOrdre.memOrdre.asInteger(standardField));
    // True after a choice or a removal, false after a cancel.
    return exec() == QDialog::Accepted;
}

void TfrmStdBetalingForm::buildButtons(qint64 currentStandard)
{
    const QList<StdTenderButton> tenders = choice_.Buttons(currentStandard);
    // Hidden tenders get a button but no place, so the layout is asked for the visible ones alone.
    const int visible = int(
        std::count_if(tenders.cbegin(), tenders.cend(), [](const StdTenderButton& b) { return b.visible; }));
    const QList<QRect> places = StdTenderChoice::Layout(visible, pnlButtons->width(), pnlButtons->height(),
                                                        StdButtonHeight, StdButtonVertSpace);
    // Counts places, not tenders. With visible, hidden, visible there are two places, and the
    // third tender takes place 1; indexing by tender would run past the end.
    int next = 0;
    for (const StdTenderButton& tender : tenders) {
        auto* button = new QPushButton(tender.caption, pnlButtons);
        button->setObjectName(QStringLiteral("btnStdTender%1").arg(tender.Bf_Id));
        button->setVisible(tender.visible);
        QFont font = button->font();
        font.setBold(tender.bold);
        button->setFont(font);
        if (tender.visible)
            button->setGeometry(places.at(next++));
        TfrmGeneric::prepareButton(button);
        // The handler runs long after the loop, so it captures a copy of the id and not the loop's
        // reference.
        const qint64 id = tender.Bf_Id;
        connect(button, &QPushButton::clicked, this, [this, id] { choose(id); });
    }
}

void TfrmStdBetalingForm::choose(qint64 Bf_Id)
{
    try {
        choice_.Choose(Bf_Id, cardNumber_);
    } catch (const Exception& e) {
        // A refused choice is shown as a warning and the dialog stays open, so another tender can
        // be tried; accept is reached after success alone.
        prompter_.showMessage(e.message(), TMsgDlgType::mtWarning);
        return;
    }
    accept();
}

#include "moc_StdBetalingForm.cpp"
