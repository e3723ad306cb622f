/*
 * Runs the purse-card window: it connects a reader, reads the card, pays from it and asks for its
 * amount limit. Purchase and both limit queries start with prepare, which has SelectSagio wait for
 * the clerk's button press when no reader is connected. That wait pumps events, so clicks reach
 * connectReader and avbrytClick while the caller is still inside. cancelled_ is the state they
 * share: avbrytClick sets it, and the wait, prepare and Purchase test it.
 */
#include "devices/readers/SagioKort.h"

#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/TouchControls.h"

#include <limits>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The main window's view of the reader.
class SagioLink final : public ISagio
{
public:
    explicit SagioLink(TSagio& sagio)
        : sagio_(sagio)
    {}
    bool Busy() const override { return sagio_.IsBusy(); }
    bool Available() const override { return true; }
    void SetSuspended(bool suspended) override { sagio_.Suspend = suspended; }
    TSagioGetCardInfoResponse GetCardInformation() override
    {
        SagioCardInformation card;
        TSagioGetCardInfoResponse response;
        // After a failed read the caller gets the default response, with nothing half read in it.
        if (!sagio_.GetCardInformation(card))
            return response;
        response.StatusCode = card.StatusCode;
        response.fCardSerialNumber = card.CardSerialNumber;
        response.fAmount1 = card.Amount1;
        return response;
    }
    void Close() override { sagio_.Close(); }

private:
    TSagio& sagio_;
};

constexpr int CardMissing = 1;

qint32 toOre(Money amount)
{
    // A half øre goes to the even neighbour: 12.345 kroner become 1234 øre and 12.355 become 1236.
    const qint64 ore = amount.toScaledInteger(2, RoundingMode::HalfToEven);
    // The card's amounts are 32 bits wide, which ends at 21 474 836.47 kroner; beyond that the
    // cast would change the value without a sign of it.
    if (ore < std::numeric_limits<qint32>::min() || ore > std::numeric_limits<qint32>::max())
        throw Exception(QStringLiteral("Beløpet er for stort for kortet"));
    return qint32(ore);
}

} // namespace

// link_ holds a reference to sagio_, so sagio_ must stay declared before it in the class to
// outlive it.
TfrmSagioKort::TfrmSagioKort(DeviceServices services, PortMapping mapping, TSagio::Settings settings,
                             Ports ports, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(services)
    , sagio_(services, std::move(mapping), settings)
    , ports_(ports)
    , link_(std::make_unique<SagioLink>(sagio_))
{
    setObjectName(QStringLiteral("frmSagioKort"));
    setWindowTitle(QStringLiteral("Betale med smart kort"));
    setModal(false);
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("pnlReaders"));
    bbtnSagio1 = TouchControls::button(QStringLiteral("Sagio 1"), QStringLiteral("bbtnSagio1"), panel_);
    bbtnSagio2 = TouchControls::button(QStringLiteral("Sagio 2"), QStringLiteral("bbtnSagio2"), panel_);
    for (QPushButton* button : {bbtnSagio1, bbtnSagio2}) {
        // The wait in SelectSagio ends on a checked button, so both must be able to hold that
        // state.
        button->setCheckable(true);
        button->setAutoDefault(false);
    }
    // Port 0, which fromIni takes when the ini names none, means that there is no second reader.
    bbtnSagio2->setVisible(ports_.Sagio2 > 0);
    auto* readers = new QHBoxLayout(panel_);
    readers->addWidget(bbtnSagio1);
    readers->addWidget(bbtnSagio2);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCardNumber = new QLabel(this);
    lblCardNumber->setObjectName(QStringLiteral("lblCardNumber"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    btnAvbryt = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("btnAvbryt"), this);
    btnAvbryt->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    layout->addWidget(lblCaption);
    layout->addWidget(lblCardNumber);
    layout->addWidget(lblStatus, 1);
    layout->addWidget(btnAvbryt);
    resize(480, 300);
    connect(bbtnSagio1, &QPushButton::clicked, this, [this] { connectReader(1); });
    connect(bbtnSagio2, &QPushButton::clicked, this, [this] { connectReader(2); });
    connect(btnAvbryt, &QPushButton::clicked, this, &TfrmSagioKort::avbrytClick);
    sagio_.OnSagioTransactionEvent = [this](const SagioTransactionResult& status) {
        lblStatus->setText(status.StatusString());
    };
    SetFixedSize(true);
    FormCreate();
}

TfrmSagioKort* TfrmSagioKort::fromIni(const IniAccess& ini, DeviceServices services, QWidget* parent)
{
    TSagio::Settings settings;
    const QString sagio = QStringLiteral("Sagio");
    settings.EnableLogging = ini.ReadBool(sagio, QStringLiteral("EnableLogging"), false);
    settings.IgnoreSequenceError = ini.ReadBool(sagio, QStringLiteral("IgnoreSequenceError"), false);
    settings.TimeoutMS = ini.ReadInteger(sagio, QStringLiteral("TimeoutMS"), 3000);
    const Ports ports{ini.ReadInteger(sagio, QStringLiteral("Port"), 1),
                      ini.ReadInteger(QStringLiteral("Sagio2"), QStringLiteral("Port"), 0)};
    return new TfrmSagioKort(services, PortMapping::fromIni(ini), settings, ports, parent);
}

TfrmSagioKort::~TfrmSagioKort()
{
    // The handler captures this window, so it is taken off before the members are destroyed; a
    // status raised while sagio_ goes down then has nowhere to go.
    sagio_.OnSagioTransactionEvent = nullptr;
}

void TfrmSagioKort::CloseWindow()
{
    sagio_.Close();
    services_.pause(100);
    hide();
}

void TfrmSagioKort::message(const QString& text)
{
    if (services_.prompter)
        services_.prompter->showMessage(text, TMsgDlgType::mtConfirmation);
}

void TfrmSagioKort::avbrytClick()
{
    // Nothing is unwound here: the wait in SelectSagio and the tests in prepare and Purchase act
    // on the flag once control is back with them.
    cancelled_ = true;
    sagio_.RemoveCardRequest();
    // After a failed connection connectReader has shown the window itself, so the button must also
    // hide it.
    if (avbrytHides_)
        hide();
}

void TfrmSagioKort::connectReader(int number)
{
    QPushButton* pressed = number == 2 ? bbtnSagio2 : bbtnSagio1;
    // A click toggles the button and a call by number does not touch it. Either way it must end up
    // checked, because that ends the wait in SelectSagio.
    pressed->setChecked(true);
    // The port must not be closed under an exchange that is still running.
    if (sagio_.IsBusy()) {
        message(QStringLiteral("Kortleseren er opptatt"));
        return;
    }
    // Keeps a second click from starting another connection before this one is finished.
    bbtnSagio1->setEnabled(false);
    bbtnSagio2->setEnabled(false);
    lblStatus->setText(QStringLiteral("Vent..."));
    // The old port is closed before the number changes, and Open then takes the new one.
    sagio_.Close();
    services_.pause(10);
    sagio_.SetPort(number == 2 ? ports_.Sagio2 : ports_.Sagio1);
    const bool opened = sagio_.Open();
    bbtnSagio1->setEnabled(true);
    bbtnSagio2->setEnabled(true);
    if (!opened) {
        // With both buttons unchecked the wait in SelectSagio goes on, so the clerk can try again
        // or cancel. After a call by number nothing waits, and SelectSagio returns at once.
        bbtnSagio1->setChecked(false);
        bbtnSagio2->setChecked(false);
        avbrytHides_ = true;
        show();
        message(QStringLiteral("Klarte ikke å koble til kortleseren (Port %1)").arg(sagio_.PortName()));
        return;
    }
    avbrytHides_ = false;
    sagio_.ResetProtocol();
    hide();
}

bool TfrmSagioKort::SelectSagio(int ANumber)
{
    panel_->setVisible(true);
    panel_->setEnabled(true);
    bbtnSagio1->setChecked(false);
    bbtnSagio2->setChecked(false);
    try {
        if (sagio_.IsBusy()) {
            message(QStringLiteral("Kortleseren er opptatt"));
        } else if (ANumber == 1 || ANumber == 2) {
            connectReader(ANumber);
        } else {
            // Without this a cancel left from an earlier operation would end the wait before the
            // clerk could choose.
            cancelled_ = false;
            lblStatus->setText(QStringLiteral("Velg en av kortleserene ved å trykke på knappene ovenfor."));
            show();
            // A click runs connectReader inside pumpEvents, so the next test sees its outcome: a
            // button is checked after success or a busy reader, and none after a port that did not
            // open.
            while (!bbtnSagio1->isChecked() && !bbtnSagio2->isChecked() && !cancelled_)
                services_.pumpEvents(10);
        }
    } catch (const Exception& error) {
        message(error.message());
    }
    panel_->setVisible(false);
    panel_->setEnabled(false);
    // The answer comes from the reader and not from the buttons, so a cancelled choice still gives
    // true when a reader was connected before.
    return sagio_.Connected();
}

bool TfrmSagioKort::prepare(const QString& caption)
{
    panel_->setVisible(false);
    lblCaption->setText(caption);
    lblCaption->setVisible(!caption.trimmed().isEmpty());
    // Each operation starts uncancelled; from here on a set flag belongs to this one.
    cancelled_ = false;
    show();
    if (!sagio_.Connected())
        SelectSagio(0);
    // SelectSagio tells only about the connection, so the cancel needs its own test.
    if (!sagio_.Connected() || cancelled_) {
        hide();
        return false;
    }
    return true;
}

bool TfrmSagioKort::Purchase(QString& CardNumber, const QString& ACaption, Money amount,
                             const std::function<void(QString& CardNumber)>& readCard)
{
    if (!prepare(ACaption))
        return false;
    // This runs before the card is read below, because the comparison uses CardNumber as readCard
    // leaves it.
    if (readCard)
        readCard(CardNumber);
    SagioCardInformation card;
    const bool read = sagio_.GetCardInformation(card);
    lblCardNumber->setText(card.CardSerialNumber);
    lblStatus->setText(card.StatusString());
    QString refusal;
    // The order counts: after a failed read neither status nor number means anything, and with no
    // card the number would not match either, so the clerk would be told of a new card instead of
    // the real cause.
    if (!read)
        refusal = QStringLiteral("Et problem oppstod ved lesing av kortinformasjon. Prøv igjen");
    else if (card.StatusCode == CardMissing)
        refusal = QStringLiteral("Det mangler kort i kortleseren");
    else if (card.CardSerialNumber != CardNumber)
        refusal = QStringLiteral("Det er satt inn et nytt kort i kortleseren. Gå tilbake til bongen %1 - %2")
                      .arg(CardNumber, card.CardSerialNumber);
    if (!refusal.isEmpty()) {
        message(refusal);
        hide();
        return false;
    }
    bool paid = false;
    // Avbryt may have been pressed while the card was read; then the purse is left alone and paid
    // stays false.
    if (!cancelled_) {
        try {
            // The handler must run before toOre, as it may lower amount: 500.00 lowered to 320.00
            // makes the purse command carry 32000 øre. amount is this method's own copy, so the
            // caller learns of the lower sum only through the handler.
            if (OnSagioCallbackForSplitPayment)
                OnSagioCallbackForSplitPayment(amount, card.CardSerialNumber);
            // The purse command takes the serial as received, not the reversed hex text used for
            // comparing. toOre throws on too large an amount, which ends in the catch before any
            // command is sent.
            paid = sagio_.Purse(card.CardSerialNumberAsString, toOre(amount), 0, 0);
        } catch (const Exception& error) {
            message(error.message());
        }
    }
    // Covers a cancel, an exception and a purse command that returned false; the pause comes
    // before the window is hidden.
    if (!paid) {
        QApplication::beep();
        services_.pause(300);
    }
    hide();
    return paid;
}

std::optional<Money> TfrmSagioKort::GetAmountLimit()
{
    if (!prepare(QStringLiteral("Beløpsgrense sjekk på kortet")))
        return std::nullopt;
    try {
        SagioAmountLimit limit;
        sagio_.GetAmountLimit(limit);
        hide();
        // limit starts with StatusCode 9, so an answer that never got filled in is refused here as
        // well.
        if (limit.StatusCode != 0) {
            message(limit.StatusString());
            return std::nullopt;
        }
        // Amount1 is in øre: 50000 becomes 500.00 kroner.
        return Money::fromDecimal(limit.Amount1, 2);
    } catch (const Exception& error) {
        hide();
        message(error.message());
        return std::nullopt;
    }
}

std::optional<Money> TfrmSagioKort::GetRefillableAmount()
{
    if (!prepare(QStringLiteral("Beløpsgrense sjekk på kortet")))
        return std::nullopt;
    try {
        SagioAmountLimit limit;
        sagio_.GetAmountLimit(limit);
        // Thrown rather than handled here, so that the one catch below hides the window and shows
        // the code with its text.
        if (limit.StatusCode != 0)
            throw Exception(QStringLiteral("%1 %2").arg(limit.StatusCode).arg(limit.StatusString()));
        SagioCardInformation card;
        sagio_.GetCardInformation(card);
        if (card.StatusCode != 0)
            throw Exception(QStringLiteral("%1 %2").arg(card.StatusCode).arg(card.StatusString()));
        hide();
        // With a limit of 2000.00 and 350.00 on the card, 1650.00 can still be loaded.
        return Money::fromDecimal(limit.Amount1, 2) - Money::fromDecimal(card.Amount1, 2);
    } catch (const Exception& error) {
        hide();
        message(error.message());
        return std::nullopt;
    }
}

#include "moc_SagioKort.cpp"
