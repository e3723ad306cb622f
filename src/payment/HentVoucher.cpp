/*
 * Builds and runs the window where the number of a gift card or credit note is entered, with one
 * constructor serving both kinds. Text from the two entry fields goes through lookUp to the shared
 * VoucherLookup, which holds the state, and refresh then copies that state back to the widgets.
 * Focus decides which field the on-screen keypad writes to. Run shows the window and turns the way
 * it was closed into an Answer; the caller reads the voucher itself from the lookup.
 */
#include "payment/HentVoucher.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TouchControls.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Must differ from QDialog's own results, Rejected (0) and Accepted (1), so that Run can tell the
// three ways of closing apart.
constexpr int OldTypeResult = 2;

QLineEdit* voucherField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMinimumHeight(TouchControls::ButtonHeight - 16);
    // A Qt font has its size in points or in pixels, and the unit not in use reads as -1, hence
    // the two branches. Both enlarge by half: 10 points become 15, 14 pixels become 21.
    QFont font = field->font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.5);
    else
        font.setPixelSize(font.pixelSize() * 3 / 2);
    field->setFont(font);
    return field;
}

QLineEdit* shownField(const QString& name, QWidget* parent)
{
    QLineEdit* field = voucherField(name, parent);
    field->setReadOnly(true);
    // Without focus the field cannot be tabbed or clicked into, so the user stays in the entry
    // fields that the keypad serves.
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

} // namespace

TfrmHentVoucher::TfrmHentVoucher(VoucherKind kind, VoucherLookup& lookup, Prompter& prompter, QLocale locale,
                                 QWidget* parent)
    : TfrmGeneric(parent)
    , kind_(kind)
    , lookup_(lookup)
    , prompter_(prompter)
    , locale_(std::move(locale))
{
    const bool giftCard = kind_ == VoucherKind::GiftCard;
    setObjectName(giftCard ? QStringLiteral("frmHentGavekort") : QStringLiteral("frmHentTilgodelapp"));
    setWindowTitle(giftCard ? QStringLiteral("Oppgi gavekort nummer")
                            : QStringLiteral("Oppgi tilgodelapp nummer"));

    edNumber = voucherField(giftCard ? QStringLiteral("ed_Ga_ID") : QStringLiteral("ed_Tg_ID"), this);
    edConfirmation = voucherField(giftCard ? QStringLiteral("ed_Ga_ID2") : QStringLiteral("ed_Tg_ID2"), this);
    lblConfirmation = new QLabel(giftCard ? QStringLiteral("Gavekort nummer en gang til (kontroll):")
                                          : QStringLiteral("Tilgodelapp nummer en gang til (kontroll):"),
                                 this);
    lblConfirmation->setObjectName(QStringLiteral("lblConfirmation"));
    edBelop = shownField(QStringLiteral("edBelop"), this);
    edAvdNr = shownField(QStringLiteral("edAvdNr"), this);
    lblCheckDigitMsg = new QLabel(QStringLiteral("Du har tastet et ugyldig nummer."), this);
    lblCheckDigitMsg->setObjectName(QStringLiteral("lblCheckDigitMsg"));
    lblCheckDigitMsg->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblCheckDigitMsg->hide();

    fraTastatur1 = new TfraTastatur(this);
    fraTastatur1->setObjectName(QStringLiteral("fraTastatur1"));
    fraTastatur1->setPrompter(&prompter_);
    fraTastatur1->btnAntall->hide();
    fraTastatur1->btnMinus->hide();
    // The key is found by object name and may be absent, so the result is tested before use.
    if (auto* comma = fraTastatur1->findChild<QPushButton*>(QStringLiteral("btnComma")))
        comma->hide();
    fraTastatur1->SetEditControl(edNumber);

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    btnOldGift = TouchControls::button(giftCard ? QStringLiteral("Gammelt gavekort type")
                                                : QStringLiteral("Gammel tilgodelapp type"),
                                       QStringLiteral("btnOldGift"), this);
    btnOldGift->setMinimumWidth(2 * TouchControls::ButtonWidth);
    btnHelp = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHelp"), this);
    // In a QDialog, Enter in a line edit clicks an auto-default button. Turning that off lets
    // Enter commit the number without closing the window or opening help.
    for (QPushButton* button : {OKBtn, CancelBtn, btnOldGift, btnHelp})
        button->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(
        new QLabel(giftCard ? QStringLiteral("Gavekort nummer:") : QStringLiteral("Tilgodelapp nummer:"),
                   this),
        0, 0);
    fields->addWidget(edNumber, 0, 1);
    fields->addWidget(lblConfirmation, 1, 0);
    fields->addWidget(edConfirmation, 1, 1);
    fields->addWidget(lblCheckDigitMsg, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("Beløp"), this), 3, 0);
    fields->addWidget(edBelop, 3, 1);
    fields->addWidget(new QLabel(QStringLiteral("Utstedt av avd.:"), this), 4, 0);
    fields->addWidget(edAvdNr, 4, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(fields, 1);
    body->addWidget(fraTastatur1, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnOldGift);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // Only the two entry fields are watched; eventFilter casts what it gets to QLineEdit and
    // relies on this.
    for (QLineEdit* field : {edNumber, edConfirmation})
        field->installEventFilter(this);
    // A gift card is looked up once its number is committed, a credit note on every change.
    if (giftCard) {
        // editingFinished comes on Enter and again on loss of focus, so the text is compared with
        // the last one committed. It is remembered before setNumber runs, which means a number
        // that raised an exception is not looked up again until the text differs.
        connect(edNumber, &QLineEdit::editingFinished, this, [this] {
            if (edNumber->text() != committedNumber_)
                lookUp([this] { lookup_.setNumber(committedNumber_ = edNumber->text()); });
        });
        connect(edConfirmation, &QLineEdit::editingFinished, this, [this] {
            if (edConfirmation->text() != committedConfirmation_)
                lookUp([this] { lookup_.setConfirmation(committedConfirmation_ = edConfirmation->text()); });
        });
    } else {
        // Capturing text by reference works because lookUp runs the change before it returns.
        connect(edNumber, &QLineEdit::textChanged, this,
                [this](const QString& text) { lookUp([&] { lookup_.setNumber(text); }); });
        connect(edConfirmation, &QLineEdit::textChanged, this,
                [this](const QString& text) { lookUp([&] { lookup_.setConfirmation(text); }); });
    }
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // The lookup is asked again at the click, so acceptance does not rest on the button's
        // state alone.
        if (lookup_.okEnabled())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOldGift, &QPushButton::clicked, this, &TfrmHentVoucher::btnOldGiftClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmHentVoucher::btnHelpClick);
    SetFixedSize(true);
    FormCreate();
    // Gives the widgets their starting state, as no lookup has run yet to do so.
    refresh();
}

TfrmHentVoucher::Answer TfrmHentVoucher::Run()
{
    edNumber->setFocus();
    const int result = exec();
    if (result == OldTypeResult)
        return Answer::UseOld;
    // UseNew requires a found voucher as well as acceptance, so a caller that gets it can rely on
    // found() having a value. Closing in other ways, apart from the old-type button, gives Cancel.
    return result == QDialog::Accepted && lookup_.found() ? Answer::UseNew : Answer::Cancel;
}

template <typename Change> void TfrmHentVoucher::lookUp(Change&& change)
{
    // EAbort is swallowed without a message and needs its own handler ahead of the general one.
    // Other refusals are shown as a warning, after refresh, so the window behind the message
    // already matches the lookup.
    try {
        change();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        refresh();
        prompter_.showMessage(e.message(), TMsgDlgType::mtWarning);
        return;
    }
    refresh();
}

void TfrmHentVoucher::refresh()
{
    OKBtn->setEnabled(lookup_.okEnabled());
    lblConfirmation->setVisible(lookup_.confirmationVisible());
    edConfirmation->setVisible(lookup_.confirmationVisible());
    lblCheckDigitMsg->setVisible(lookup_.checkDigitMessageVisible());
    btnOldGift->setVisible(lookup_.oldTypeVisible());
    const std::optional<VoucherRow>& found = lookup_.found();
    // Cleared when nothing is found, so the amount of an earlier voucher does not stay beside a
    // new number. The entry fields are not written here, which keeps refresh from triggering
    // another lookup.
    edBelop->setText(found ? found->Belop.toString(locale_, 2) : QString());
    edAvdNr->setText(found ? found->AvdNr.trimmed() : QString());
}

void TfrmHentVoucher::btnOldGiftClick()
{
    // The window closes only if the lookup agrees; otherwise it stays open for another try.
    if (lookup_.OldTypeClick())
        done(OldTypeResult);
}

void TfrmHentVoucher::btnHelpClick()
{
    // metaObject() is virtual, so the name is that of the concrete window and gift cards and
    // credit notes ask for different help topics.
    Functions::ShowHelp(QString::fromLatin1(metaObject()->className()));
    edNumber->setFocus();
    // With the number selected, the next key typed replaces it.
    edNumber->selectAll();
}

bool TfrmHentVoucher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        fraTastatur1->SetEditControl(static_cast<QLineEdit*>(watched));
    // The event is passed on, so the field still handles its focus as usual.
    return TfrmGeneric::eventFilter(watched, event);
}

#include "moc_HentVoucher.cpp"
