/*
 * Asks for the confirmed quantity of one product in a parcel, typed on the keyboard or on the
 * touch keypad. Execute fills in the labels and the starting value, and each change of the text
 * then runs confirmedChanged, which warns of a large gap to the picked quantity. The warning is
 * only advice; complete alone decides whether the dialog may close. The text field is the sole
 * store of the confirmed quantity, so ConfirmedQty parses it anew when the caller asks after an
 * accepted Execute.
 */
#include "stock/replenishment/TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg.h"

#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "stock/replenishment/ConfirmedQuantityRule.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg::TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg(
    Prompter& prompter, QLocale locale, QWidget* parent)
    : TfrmGeneric(parent)
    , prompter_(prompter)
    , locale_(std::move(locale))
{
    setObjectName(QStringLiteral("frmPaafyllingsOrdreKolliMottakEndreAntallDlg"));
    setWindowTitle(QStringLiteral("Korrigere mottatt antall"));
    SetFixedSize(true);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Korrigere mottatt antall"), this);
    auto* inGroup = new QVBoxLayout(group);
    auto* text = new QLabel(QStringLiteral("Bekreft totalt antall av denne varen i valgt kolli. Bruk denne "
                                           "funksjonen for å registrere plukk-feil."),
                            group);
    text->setWordWrap(true);
    inGroup->addWidget(text);
    auto* form = new QFormLayout;
    lblParcelId = new QLabel(group);
    lblProductItemId = new QLabel(group);
    lblProductItemName = new QLabel(group);
    lblPickedQty = new QLabel(group);
    meConfirmedQty = new QLineEdit(group);
    meConfirmedQty->setObjectName(QStringLiteral("meConfirmedQty"));
    form->addRow(QStringLiteral("Kollinummer"), lblParcelId);
    form->addRow(QStringLiteral("Varenummer"), lblProductItemId);
    form->addRow(QStringLiteral("Varenavn"), lblProductItemName);
    form->addRow(QStringLiteral("Plukket antall"), lblPickedQty);
    form->addRow(QStringLiteral("Bekreftet antall"), meConfirmedQty);
    inGroup->addLayout(form);
    lblQtyWarning = new QLabel(group);
    lblQtyWarning->setObjectName(QStringLiteral("lblQtyWarning"));
    lblQtyWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblQtyWarning->setWordWrap(true);
    // Hidden from the start; confirmedChanged alone brings it forth.
    lblQtyWarning->hide();
    inGroup->addWidget(lblQtyWarning);
    fraTastatur = new TfraTastatur(group);
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&prompter_);
    // The minus key is shown because a negative quantity is allowed: the rule limits the size, not
    // the sign.
    fraTastatur->btnMinus->show();
    // The keypad needs the field it types into, so meConfirmedQty has to exist by now.
    fraTastatur->SetEditControl(meConfirmedQty);
    inGroup->addWidget(fraTastatur);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnComplete = new QPushButton(QStringLiteral("Fullfør"), this);
    btnComplete->setObjectName(QStringLiteral("btnComplete"));
    btnCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {btnComplete, btnCancel}) {
        button->setMinimumSize(120, 50);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // Listening to textChanged rather than textEdited also catches values set by code, so the
    // starting value from Execute is checked as well.
    connect(meConfirmedQty, &QLineEdit::textChanged, this,
            &TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg::confirmedChanged);
    connect(btnComplete, &QPushButton::clicked, this,
            &TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg::complete);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Called last, when all widgets exist and are connected.
    FormCreate();
}

bool TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg::Execute(const QString& AParcelId,
                                                            const QString& AProductItemId,
                                                            const QString& AProductItemName,
                                                            Quantity APickedQty, Quantity AConfirmedQty)
{
    lblParcelId->setText(AParcelId);
    lblProductItemId->setText(AProductItemId);
    lblProductItemName->setText(AProductItemName);
    lblPickedQty->setText(APickedQty.toString(locale_));
    // This must come before SetConfirmedQty, whose new text sets off confirmedChanged; the
    // comparison would otherwise use the former picked quantity.
    fPickedQty = APickedQty;
    SetConfirmedQty(AConfirmedQty);
    return exec() == QDialog::Accepted;
}

Quantity TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg::ConfirmedQty() const
{
    // Text that is no number gives the default quantity. After an accepted Execute that can't
    // occur, since complete has parsed the same text with the same locale.
    return ConfirmedQuantityRule(fPickedQty, locale_).Parse(meConfirmedQty->text()).value_or(Quantity());
}

void TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg::SetConfirmedQty(Quantity quantity)
{
    // The locale that writes the number here also reads it back, so the decimal sign agrees both
    // ways.
    meConfirmedQty->setText(quantity.toString(locale_));
}

void TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg::confirmedChanged()
{
    // Hiding first takes the warning away once the quantity comes near enough, or while the text
    // is empty or no number. With 2 picked, typing 7 shows it and changing to 6 removes it.
    lblQtyWarning->hide();
    if (ConfirmedQuantityRule(fPickedQty, locale_).FarFromPicked(meConfirmedQty->text())) {
        lblQtyWarning->setText(QStringLiteral(
            "Det er stor forskjell på plukket antall og bekreftet antall. Sjekk at det stemmer"));
        lblQtyWarning->show();
    }
}

void TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg::complete()
{
    // The gap to the picked quantity isn't tested here: with 1 picked, 50 brings the warning but
    // can still be confirmed. Refused are text that is no number and quantities beyond the limit,
    // and the typed text stays for the user to correct.
    if (!ConfirmedQuantityRule(fPickedQty, locale_).Acceptable(meConfirmedQty->text())) {
        prompter_.showMessage(QStringLiteral("Du må oppgi et gyldig bekreftet antall"),
                              TMsgDlgType::mtWarning);
        return;
    }
    accept();
}

#include "moc_TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg.cpp"
