/*
 * Takes card payments through scripted terminals and compares three accounts of the money: what
 * the terminal charged, what the till recorded and what the clerk was told. Each data row names an
 * operation and a fault; a subclass of EdgeTerminal turns them into the terminal's reactions, and
 * run() plays the sale from the window to the payment. The terminal is opened and scripted before
 * the sales window is built, because the window takes the terminal's drivers, and the relay gets
 * its prompter only after that. The payment screen is replaced by CardPressView, which presses the
 * card in the clerk's place. A last test checks that a card receipt does not carry the slip of an
 * earlier sale.
 */
#include "BabsTerminalRig.h"
#include "BaxiTerminalRig.h"
#include "devices/terminals/BankterminalTransaction.h"
#include "DotNetTerminalRig.h"
#include "fiscal/SigningKey.h"
#include "frame/Prompter.h"
#include "PointTerminalRig.h"
#include "SaleWindowRig.h"
#include "SteriaPayTerminalRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "TenderRows.h"
#include "TerminalSimulator.h"
#include "VerifoneTerminalRig.h"
#include "WindowShown.h"

#include <functional>
#include <memory>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using Sim = TerminalSimulator;

// These texts are compared word for word and in order with what the prompter saw, so a changed
// message in a driver has to be changed here as well.
const QString notPerformed = QStringLiteral("Betaling med betalingsterminal ble ikke utført");
// The amount is part of the text: it is the price of product 8001 from initTestCase and the 12550
// of signedOre, and the three have to change together.
const QString unknownState =
    QStringLiteral("Betalingens status er ukjent (kr 125,50). Kontroller betalingsterminalen "
                   "og dens siste kvittering før betalingen tas på nytt.");
const QString lateApproval =
    QStringLiteral("Betalingsterminalen godkjente kr 125,50 etter at ventetiden var slutt. "
                   "Beløpet er ikke registrert i kassen: registrer betalingen eller "
                   "tilbakefør beløpet.");
// The one text in the rows that is a question; run() recognises it by comparison and queues a
// "yes" for it, while the other texts are queued as plain messages.
const QString closeByHand = QStringLiteral("Vil du virkelig lukke dette vinduet manuelt?");
const QString lostLine = QStringLiteral("Forbindelsen med betalingsterminalen ble brutt");
// What every driver writes to the text log of a result it did not take.
const QString notTaken = QStringLiteral("ikke tatt med");

enum class Operation
{
    Purchase, // a sale of 125,50 paid by card
    Cancel,   // the same, the clerk pressing "Avbryt" while the terminal works
    Refund,   // a returned product of 125,50 paid back to the card
};

enum class Fault
{
    None,
    LateApproval,     // the wait ends unapproved; the terminal approves afterwards
    RepeatedApproval, // the terminal reports its approval twice
    Unreadable,       // a result without a number
    LineDropped,      // the line goes after the terminal took the money
    PointResult3,     // the terminal's time-out without a receipt
    LateRet,          // the call's answer comes during the next call
};

// The switch has no default, so a compiler can warn when an operation is added without a name. The
// empty string at the end serves only a value outside the enumeration.
QString operationName(Operation operation)
{
    switch (operation) {
    case Operation::Purchase:
        return QStringLiteral("purchase");
    case Operation::Cancel:
        return QStringLiteral("avbryt");
    case Operation::Refund:
        return QStringLiteral("refund");
    }
    return {};
}

// The enumerator's value is the index, so the names must stand in the order of Fault and be as
// many: LineDropped is 4 and gives "line-dropped". A fault added in the middle needs its name at
// the same place.
QString faultName(Fault fault)
{
    static const char* names[] = {"none",         "late-approval",  "repeated-approval", "unreadable",
                                  "line-dropped", "point-result-3", "late-ret"};
    return QString::fromLatin1(names[int(fault)]);
}

// The drivers' messages reach the clerk on the sales window's prompter, so the whole order is seen.
struct RelayPrompter final : Prompter
{
    // Null until run() has built the sales window. The terminal needs a prompter when it is
    // opened, the window needs the opened terminal, and this pointer breaks the circle; a message
    // sent before it is set would go through a null pointer.
    Prompter* to = nullptr;
    bool showMessage(const QString& text, TMsgDlgType type) override { return to->showMessage(text, type); }
    bool confirm(const QString& caption, const QString& text, TModalResult timeoutResult, TMsgDlgType type,
                 bool* timedOut) override
    {
        return to->confirm(caption, text, timeoutResult, type, timedOut);
    }
};

// One terminal family behind its stand-in, scripted for one operation and fault.
class EdgeTerminal
{
public:
    // The object has to be opened before it is scripted or its window asked for. Rows that a
    // family cannot play are left out of that family's data, so an implementation may leave such a
    // fault empty.
    virtual ~EdgeTerminal() = default;
    virtual QString peer() const = 0;
    virtual bool open(db::Connection& shop, Prompter& clerk) = 0;
    virtual CardTerminals terminals() const = 0;
    // The driver's own transaction window, needed before it is shown so that whenShown() can be
    // set to act on it.
    virtual TfrmBankterminalTransaction& window() = 0;
    // The reactions of the operation's call: the terminal approves unless the fault says otherwise.
    virtual void script(Operation operation, Fault fault) = 0;
    // The approval that comes after the wait ended.
    virtual void approveLate(Operation operation) = 0;
    // What ends a purchase's or refund's wait unapproved before the late approval: the clerk closes the
    // window by hand.
    virtual void endWait() { QTest::keyClick(&window(), Qt::Key_F4, Qt::ControlModifier); }
    // Clicks the button straight through the window, without mouse coordinates, so it works
    // wherever the window stands.
    void pressAvbryt() { window().CancelBtn->click(); }
    // Money the terminal took, øre.
    virtual qint64 charged() const = 0;
    // The tests poll this for the line about a result not taken, the sign that a late or repeated
    // approval has arrived and been handled.
    virtual QString textLog() const = 0;
};

// 125,50 kroner are 12550 øre, with a minus when the money goes back to the card. The scripts
// charge this figure and the rows expect it, so a refund booked as a purchase would show as 12550
// against -12550.
qint64 signedOre(Operation operation)
{
    return operation == Operation::Refund ? -12550 : 12550;
}

// A file that cannot be opened gives an empty string, so a poll on a log not written yet simply
// finds nothing and tries again.
QString readFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The families on the gateway's line share the simulator.
template <typename Rig> class GatewayTerminal : public EdgeTerminal
{
public:
    CardTerminals terminals() const override { return rig.terminals; }
    qint64 charged() const override { return rig.sim.charged(); }
    QString textLog() const override { return readFile(rig.textLog.LogFilename()); }

protected:
    // Cuts the wait for a call's answer to 2000 ms, so the late-ret rows, whose first call is not
    // answered in time, do not hold up the test. The subclasses that use it call it before
    // rig.open(), while the setting can still be read at the start.
    void shortenCalls() { rig.devices.setIni("BankTerminal", "GatewayCallTimeoutMs", "2000"); }
    Rig rig;
};

// BAXI and BAXI .NET: a call, then the local-mode result.
class BaxiEdge final : public GatewayTerminal<BaxiTerminalRig>
{
public:
    QString peer() const override { return QStringLiteral("BAXI"); }
    bool open(db::Connection&, Prompter& clerk) override
    {
        rig.clerk = &clerk;
        shortenCalls();
        return rig.open();
    }
    TfrmBankterminalTransaction& window() override
    {
        return rig.terminals.fBaxiBankterminal->BankterminalTransaction();
    }
    // Builds the event that ends a transaction. Only the code varies: "0" is used for an approval,
    // "2" for the answer to a cancel and "x" for a result that is not a number. The delay tells a
    // second result from the first.
    static Sim::Step result(const QString& code, int delayMs = 0)
    {
        return Sim::event(QStringLiteral("LocalMode"), {code, QStringLiteral("3")}, delayMs);
    }
    // The reactions are tied to the call the driver makes: "Return" for a refund, "Purchase"
    // otherwise. The leading 1 is the answer of an accepted call and the list is what the terminal
    // does after it.
    void script(Operation operation, Fault fault) override
    {
        const QString method = operation == Operation::Refund ? "Return" : "Purchase";
        // The printer event has no arguments, so the text has to be in the property before the
        // event is sent.
        const QList<Sim::Step> slip{Sim::prop("PrintText", "NETS KVITTERING\n"), Sim::event("PrinterText")};
        switch (fault) {
        case Fault::None:
            // The purchase is accepted but gets no result, which keeps the window open for the
            // clerk. The result comes only from the "Administration" call that "Avbryt" leads to,
            // and there is no charge in either script.
            if (operation == Operation::Cancel) {
                rig.sim.on(method, {1, {}});
                rig.sim.on(
                    "Administration",
                    {1, {Sim::prop("DisplayText", "AVBRUTT"), Sim::event("DisplayText"), result("2")}});
            } else {
                // The charge stands before the slip and the result, as in a real payment: the
                // money is gone before the till hears of it. The fault cases keep that order,
                // which is what makes a lost result matter.
                rig.sim.on(method, {1, QList<Sim::Step>{Sim::charge(signedOre(operation))} + slip +
                                           QList<Sim::Step>{result("0")}});
            }
            break;
        case Fault::LateApproval:
            // "Avbryt" on a terminal in local mode closes the window at once.
            rig.sim.on(method, {1, {Sim::prop("LocalMode", operation == Operation::Cancel ? "1" : "0")}});
            break;
        case Fault::RepeatedApproval:
            // One charge but two approvals, the second 300 ms later. The till must record the
            // first and leave the second out; a second record would show as recorded=2 against a
            // charge of 12550.
            rig.sim.on(method, {1, QList<Sim::Step>{Sim::charge(signedOre(operation))} + slip +
                                       QList<Sim::Step>{result("0"), result("0", 300)}});
            break;
        case Fault::Unreadable:
            // The money is taken, but "x" cannot be read as a number, so the till can neither
            // record the payment nor call it refused: the row expects the unknown-state message.
            rig.sim.on(method, {1, {Sim::charge(signedOre(operation)), result("x")}});
            break;
        case Fault::LineDropped:
            rig.sim.on(method, {1, {Sim::charge(signedOre(operation)), Sim::drop()}});
            break;
        case Fault::LateRet:
            // once() covers the first press of the card, on() the second. The first call is
            // answered late and charges nothing, so although the card is pressed twice, one charge
            // and one record are expected.
            rig.sim.once(method, {0, {}, true});
            rig.sim.on(method, {1, QList<Sim::Step>{Sim::charge(signedOre(operation))} + slip +
                                       QList<Sim::Step>{result("0")}});
            break;
        // This fault belongs to the family with the blocking call; the empty case only completes
        // the switch.
        case Fault::PointResult3:
            break;
        }
    }
    // push() plays the steps without a call from the till, as a terminal does that finishes after
    // its window has closed. The result is a normal approval, so only its timing can make the
    // driver refuse it.
    void approveLate(Operation operation) override
    {
        rig.sim.push({Sim::charge(signedOre(operation)), Sim::prop("PrintText", "SEN KVITTERING\n"),
                      Sim::event("PrinterText"), result("0")});
    }
};

class DotNetEdge final : public GatewayTerminal<DotNetTerminalRig>
{
public:
    QString peer() const override { return QStringLiteral("BAXI.NET"); }
    bool open(db::Connection&, Prompter& clerk) override
    {
        rig.clerk = &clerk;
        shortenCalls();
        return rig.open(bttBaxiDotNet);
    }
    TfrmBankterminalTransaction& window() override
    {
        return rig.terminals.dotNetDriver()->BankterminalTransaction();
    }
    // The arguments are told apart by position: the code is the second, and the rest stay the same
    // for each result. Moving one would change what the driver reads from it.
    static Sim::Step result(const QString& code, int delayMs = 0)
    {
        return Sim::event(QStringLiteral("OnLocalMode"),
                          {QString(), code, QString(), QStringLiteral("3"),
                           QStringLiteral("4925000012345678"), QStringLiteral("20260305143015"),
                           QStringLiteral("0"), QString(), QStringLiteral("AUTH1")},
                          delayMs);
    }
    // Purchases and refunds go through the same "TransferAmount" call here, so the script does not
    // choose a method by operation; the direction shows only in the sign of the charge.
    void script(Operation operation, Fault fault) override
    {
        const Sim::Step slip = Sim::event("OnPrintText", {"NETS KVITTERING\n"});
        const Sim::Step money = Sim::charge(signedOre(operation));
        switch (fault) {
        case Fault::None:
            if (operation == Operation::Cancel) {
                rig.sim.on("TransferAmount", {1, {}});
                rig.sim.on("Administration", {1, {Sim::event("OnDisplayText", {"AVBRUTT"}), result("2")}});
            } else {
                rig.sim.on("TransferAmount", {1, {money, slip, result("0")}});
            }
            break;
        // The call is accepted and then nothing follows, until endWait() closes the window and
        // approveLate() sends the approval.
        case Fault::LateApproval:
            rig.sim.on("TransferAmount", {1, {}});
            break;
        case Fault::RepeatedApproval:
            rig.sim.on("TransferAmount", {1, {money, slip, result("0"), result("0", 300)}});
            break;
        case Fault::Unreadable:
            rig.sim.on("TransferAmount", {1, {money, result("x")}});
            break;
        case Fault::LineDropped:
            rig.sim.on("TransferAmount", {1, {money, Sim::drop()}});
            break;
        case Fault::LateRet:
            // The unanswered first call and the normal second one match the two presses that run()
            // makes for this fault.
            rig.sim.once("TransferAmount", {0, {}, true});
            rig.sim.on("TransferAmount", {1, {money, slip, result("0")}});
            break;
        case Fault::PointResult3:
            break;
        }
    }
    void approveLate(Operation operation) override
    {
        rig.sim.push({Sim::charge(signedOre(operation)), Sim::event("OnPrintText", {"SEN KVITTERING\n"}),
                      result("0")});
    }
};

// SteriaPAY and PayPoint: a request accepted at once, then one return event.
class SteriaPayEdge final : public GatewayTerminal<SteriaPayTerminalRig>
{
public:
    // One class plays two families that differ, in what is scripted here, only in the driver they
    // are opened with, the name of the issuer property and the name of the return event.
    explicit SteriaPayEdge(TBankTerminalType family)
        : family_(family)
    {}
    QString peer() const override
    {
        return family_ == bttPayPoint ? QStringLiteral("PayPoint") : QStringLiteral("SteriaPAY");
    }
    bool open(db::Connection&, Prompter& clerk) override
    {
        rig.clerk = &clerk;
        shortenCalls();
        return rig.open(family_);
    }
    TfrmBankterminalTransaction& window() override
    {
        return rig.terminals.steriaPayDriver()->BankterminalTransaction();
    }
    // The return event has no arguments, so the slip, result and card data are set as properties
    // ahead of it. The delay sits on the first step, which holds back the whole return and not
    // just its event. "32" is used for an approval and "16" for a cancelled payment.
    QList<Sim::Step> returnEvent(const QString& result, const QString& slip, int delayMs = 0) const
    {
        const bool payPoint = family_ == bttPayPoint;
        return {Sim::prop("printNormal", slip, delayMs), Sim::prop("result", result),
                Sim::prop(payPoint ? "issuerId" : "issuer", "4"),
                Sim::prop("localModeData", "4925000012345678;20260305143015;0;x;TR1;AU1"),
                Sim::event(payPoint ? "OnReturn" : "OnSteriaReturn")};
    }
    // In this family an accepted call answers 0, where the other gateway families answer 1; the
    // first call of late-ret therefore answers 114 and not 0.
    void script(Operation operation, Fault fault) override
    {
        const QList<Sim::Step> money{Sim::charge(signedOre(operation))};
        // Takes the slip as it is now: a test that wants another receipt text must set the slip
        // member before calling script().
        const QList<Sim::Step> approval = money + returnEvent("32", slip);
        switch (fault) {
        case Fault::None:
            if (operation == Operation::Cancel) {
                // In bank mode "Avbryt" does not close the window but sends "cancelRequest", whose
                // return event then ends the payment without a charge.
                rig.sim.on("startTransaction", {0, {Sim::prop("isInBankMode", "1")}});
                rig.sim.on("cancelRequest", {0, returnEvent("16", "AVBRUTT\n")});
            } else {
                rig.sim.on("startTransaction", {0, approval});
            }
            break;
        case Fault::LateApproval:
            // Not in bank mode, "Avbryt" closes the window at once.
            rig.sim.on("startTransaction", {0, {Sim::prop("isInBankMode", "0")}});
            break;
        case Fault::RepeatedApproval:
            rig.sim.on("startTransaction", {0, approval + returnEvent("32", "STERIA KVITTERING\n", 300)});
            break;
        case Fault::LineDropped:
            rig.sim.on("startTransaction", {0, money + QList<Sim::Step>{Sim::drop()}});
            break;
        case Fault::LateRet:
            rig.sim.once("startTransaction", {114, {}, true});
            rig.sim.on("startTransaction", {0, approval});
            break;
        // The rows for this family hold neither of these faults, so nothing is scripted for them.
        case Fault::Unreadable:
        case Fault::PointResult3:
            break;
        }
    }
    void approveLate(Operation operation) override
    {
        // The slip text differs from the normal one, so a receipt that picked up the late slip can
        // be recognised.
        rig.sim.push(QList<Sim::Step>{Sim::charge(signedOre(operation))} +
                     returnEvent("32", "SEN KVITTERING\n"));
    }

    // The receipt text of an approval.
    QString slip = QStringLiteral("STERIA KVITTERING\n");

private:
    TBankTerminalType family_;
};

class VerifoneEdge final : public GatewayTerminal<VerifoneTerminalRig>
{
public:
    QString peer() const override { return QStringLiteral("Verifone"); }
    bool open(db::Connection& shop, Prompter& clerk) override
    {
        rig.clerk = &clerk;
        shortenCalls();
        return rig.open(shop);
    }
    TfrmBankterminalTransaction& window() override
    {
        return rig.terminals.fVerifoneBankTerminal->BankterminalTransaction();
    }
    // Returns a list, though it holds a single event, so that it can be joined to the charge and
    // to a second success. The card name "VISA" matches the row that initTestCase puts in
    // KORTUTSTEDER_VERIFONE.
    static QList<Sim::Step> success(const QString& slip, int delayMs = 0)
    {
        return {Sim::event("OnTransactionSuccess",
                           {slip, "4925000012345678", "VISA", "2026-03-05T14:30:15", "VF-77"}, delayMs)};
    }
    void script(Operation operation, Fault fault) override
    {
        const QString method = operation == Operation::Refund ? "Refund" : "Purchase";
        const QList<Sim::Step> money{Sim::charge(signedOre(operation))};
        switch (fault) {
        case Fault::None:
            if (operation == Operation::Cancel) {
                // The purchase stays open without a result until "Abort" is called. The failure
                // event's first text is what the clerk's message ends with, "Bank terminal failed,
                // Avbrutt".
                rig.sim.on(method, {1, {}});
                rig.sim.on("Abort", {1, {Sim::event("OnTransactionFailure", {"Avbrutt", "AVBRUTT\n"})}});
            } else {
                rig.sim.on(method, {1, money + success("VERIFONE KVITTERING\n")});
            }
            break;
        case Fault::LateApproval:
            rig.sim.on(method, {1, {}});
            break;
        case Fault::RepeatedApproval:
            // The same success twice, 300 ms apart and with one charge, so the second must not
            // become a second payment.
            rig.sim.on(method,
                       {1, money + success("VERIFONE KVITTERING\n") + success("VERIFONE KVITTERING\n", 300)});
            break;
        case Fault::LineDropped:
            rig.sim.on(method, {1, money + QList<Sim::Step>{Sim::drop()}});
            break;
        case Fault::LateRet:
            rig.sim.once(method, {0, {}, true});
            rig.sim.on(method, {1, money + success("VERIFONE KVITTERING\n")});
            break;
        case Fault::Unreadable:
        case Fault::PointResult3:
            break;
        }
    }
    // The terminal's own time-out ends the wait.
    void endWait() override { rig.sim.push({Sim::event("OnTimeout")}); }
    void approveLate(Operation operation) override
    {
        rig.sim.push(QList<Sim::Step>{Sim::charge(signedOre(operation))} + success("SEN KVITTERING\n"));
    }
};

class BabsEdge final : public GatewayTerminal<BabsTerminalRig>
{
public:
    QString peer() const override { return QStringLiteral("Babs"); }
    bool open(db::Connection&, Prompter& clerk) override
    {
        rig.clerk = &clerk;
        // The call timeout is left as it is, since this family has no late-ret row that would have
        // to wait for it.
        return rig.open();
    }
    TfrmBankterminalTransaction& window() override
    {
        return rig.terminals.fBabsPaylinkBankterminal->BankterminalTransaction();
    }
    // Only the middle argument varies: "0" approves and "x" is unreadable. The first one is the
    // same for each result here.
    static Sim::Step result(const QString& code, int delayMs = 0)
    {
        return Sim::event("txnResultEvent", {"4352", code, QString()}, delayMs);
    }
    // The script does not depend on whether the amount goes out or back: a refund is not sent to
    // this terminal, so its row expects a charge of 0 although a charge is scripted.
    void script(Operation operation, Fault fault) override
    {
        const Sim::Step money = Sim::charge(signedOre(operation));
        switch (fault) {
        case Fault::None:
            // A cancelled purchase gets an accepted call and no result. No answer to an abort is
            // scripted; the row expects just the message that the payment was not carried out.
            if (operation == Operation::Cancel)
                rig.sim.on("sendAmounts", {1, {}});
            else
                rig.sim.on("sendAmounts", {1, {money, result("0")}});
            break;
        case Fault::LateApproval:
            rig.sim.on("sendAmounts", {1, {}});
            break;
        case Fault::RepeatedApproval:
            rig.sim.on("sendAmounts", {1, {money, result("0"), result("0", 300)}});
            break;
        case Fault::Unreadable:
            rig.sim.on("sendAmounts", {1, {money, result("x")}});
            break;
        case Fault::LineDropped:
            rig.sim.on("sendAmounts", {1, {money, Sim::drop()}});
            break;
        case Fault::LateRet:
        case Fault::PointResult3:
            break;
        }
    }
    void approveLate(Operation operation) override
    {
        rig.sim.push({Sim::charge(signedOre(operation)), result("0")});
    }
};

// Point: the library's call blocks while the terminal works, so no result comes after it returned.
class PointEdge final : public EdgeTerminal
{
public:
    QString peer() const override { return QStringLiteral("Point"); }
    bool open(db::Connection& shop, Prompter& clerk) override
    {
        rig.clerk = &clerk;
        return rig.open(shop);
    }
    CardTerminals terminals() const override { return rig.terminals; }
    TfrmBankterminalTransaction& window() override
    {
        return rig.terminals.fPointBankTerminal->BankterminalTransaction();
    }
    // Only the time-out is scripted. For a normal payment and for a cancel the simulated library's
    // own answers are used, and the rows' expected figures rest on those.
    void script(Operation, Fault fault) override
    {
        if (fault == Fault::PointResult3) {
            // The card call returns 3, and the request for the last receipt then succeeds with a
            // text. The receipt does not settle the payment: the row still expects the
            // unknown-state message and no record.
            rig.on("card", 3);
            rig.on("lastreceipt", 0, u"POINT SISTE KVITTERING\n");
        }
    }
    // Empty because no row for this family has a late approval: the blocking call returns only
    // once the terminal is done.
    void approveLate(Operation) override {}
    qint64 charged() const override
    {
        // The amount is kept inside the loaded library, so it is read through an exported function
        // looked up by name. The rig's handle must be open and the symbol present, as the pointer
        // is called at once.
        return reinterpret_cast<FlexsimCharged>(dlsym(rig.handle, "flexsimCharged"))();
    }
    QString textLog() const override { return readFile(rig.textLog.LogFilename()); }

private:
    PointTerminalRig rig;
};

// The payment screen as the clerk uses it: the card pressed for the amount, pressed again after a refusal
// of the line when the row asks for it, then completion once paid, else "Tilbake".
struct CardPressView final : IBetalingView
{
    TfrmBetaling& rules;
    QString amount;
    int presses;
    // Runs once the card was pressed, before completion.
    std::function<void()> afterPresses;
    // Empty until the payment rules close the screen, which keeps "not closed yet" apart from
    // "closed without payment".
    std::optional<bool> closedWith;
    CardPressView(TfrmBetaling& r, QString a, int p, std::function<void()> after = {})
        : rules(r)
        , amount(std::move(a))
        , presses(p)
        , afterPresses(std::move(after))
    {}
    // Stands in for the modal loop: instead of waiting for input it makes the presses, completes
    // the payment if it is fully paid, and returns how the screen was closed.
    bool ShowModal() override
    {
        // Stops as soon as the amount is covered, so a second press happens only when the first
        // one failed. The inner loop presses the first tender with Bf_Id 2, the one that
        // initTestCase activates, and then leaves.
        for (int press = 0; press < presses && !rules.FullyPaid(); ++press)
            for (const TPaymentItem& item : rules.items())
                if (item.row.Bf_Id == 2) {
                    // The amount is entered anew before each press, so that a second try asks for
                    // the full sum whatever the first left in the field.
                    rules.edCurrentAmount = amount;
                    rules.runShown([&] { rules.TenderButtonClick(item.id); });
                    break;
                }
        // Runs while the payments are still in the open order; after completion a new sale may
        // have taken their place.
        if (afterPresses)
            afterPresses();
        // A press may already have closed the screen; closedWith then has a value and the payment
        // is not completed a second time.
        if (rules.FullyPaid() && !closedWith)
            rules.runShown([&] { rules.PaymentComplete(); });
        // A screen that nobody closed counts as "Tilbake": the payment is left and the sale stays
        // open.
        return closedWith.value_or(false);
    }
    void Close(bool ok) override { closedWith = ok; }
    void Refresh() override {}
};

} // namespace

// The two enumerations travel through the test table as column values, and Qt's QVariant needs
// them declared as meta types for that. The macro must stand outside a namespace, hence here after
// the unnamed one is closed.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Fault)

class TestDbTerminalMoneyEdges : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    // Counts the card payments of the whole database, which the rows of all the families share.
    // Callers therefore use the difference between two counts and not the count itself.
    int savedCardRows()
    {
        return database_->connection()
            .query("SELECT COUNT(*) FROM BETALING WHERE BT_BF_ID = 2")
            .value(0, 0)
            .toInt();
    }

    // One operation through one fault on the family's terminal, from the sales window to what the
    // terminal charged, the till recorded and the clerk saw.
    void run(EdgeTerminal& terminal, Operation operation, Fault fault, qint64 charged, int recorded,
             const QStringList& seen)
    {
        db::Connection& c = database_->connection();
        RelayPrompter relay;
        QVERIFY(terminal.open(c, relay));
        terminal.script(operation, fault);
        SaleWindowRig till(c, database_->folder(), "[General]\r\n", {}, {}, nullptr, {}, nullptr,
                           terminal.terminals());
        // From here on a driver's message reaches the same prompter as the window's own, so their
        // order can be checked as one sequence.
        relay.to = &till.prompter;
        for (const QString& text : seen) {
            if (text == closeByHand)
                till.prompter.expectQuestion(text, true);
            else
                till.prompter.expectMessage(text);
        }
        // For late-ret the first press ends in a lost call and the second pays; for the other
        // faults one press must be enough, also when it fails.
        const int presses = fault == Fault::LateRet ? 2 : 1;
        till.paymentView = [&](TfrmBetaling& rules) {
            return std::make_unique<CardPressView>(
                rules, operation == Operation::Refund ? QStringLiteral("-125,50") : QStringLiteral("125,50"),
                presses);
        };
        QVERIFY(till.window->open());
        if (operation == Operation::Refund) {
            // The answer to the reason question has to wait in the queue, since the click on the
            // return button asks for it at once.
            till.dialogs.reasons.enqueue(1);
            till.window->findChild<QToolButton*>(QStringLiteral("sBtnReturn"))->click();
        }
        till.type(QStringLiteral("8001"));
        // Set before the payment starts, because the trigger below does not return until the
        // payment screen is done. Cancel is tested first, so a cancel with a late approval presses
        // "Avbryt" and does not end the wait by endWait() as well.
        if (operation == Operation::Cancel)
            whenShown(terminal.window(), [&terminal] { terminal.pressAvbryt(); });
        else if (fault == Fault::LateApproval)
            whenShown(terminal.window(), [&terminal] { terminal.endWait(); });
        const int savedBefore = savedCardRows();

        till.action("actiPayment")->trigger();
        // Only now has the wait ended and the till given up, so the approval really is late. Sent
        // earlier, it would be an ordinary one.
        if (fault == Fault::LateApproval)
            terminal.approveLate(operation);
        // These approvals arrive through events after the payment has returned. Without waiting
        // for the log line, the checks could pass before the extra approval had its chance to be
        // recorded.
        if (fault == Fault::LateApproval || fault == Fault::RepeatedApproval)
            QTRY_VERIFY_WITH_TIMEOUT(terminal.textLog().contains(notTaken), 120000);

        const int saved = savedCardRows() - savedBefore;
        // An approved payment may sit in a sale that is still open and not be in the database yet.
        // The open payments are counted only when nothing was saved, so one payment is not counted
        // twice, and only while the window still exists.
        int open = 0;
        if (saved == 0 && till.window)
            open = till.screen().ordre().tables.memBetalingTransaksjon.recordCount();
        // Written before the comparisons, so the figures are in the output when a row fails too. A
        // normal refund gives charged=-12550 recorded=1.
        qInfo().noquote() << QStringLiteral("MONEY-EDGE %1 %2 %3 charged=%4 recorded=%5")
                                 .arg(terminal.peer(), operationName(operation), faultName(fault))
                                 .arg(terminal.charged())
                                 .arg(saved + open);
        QCOMPARE(terminal.charged(), charged);
        QCOMPARE(saved + open, recorded);
        // Joined into one string, so a missing, extra or misplaced message fails, and the output
        // shows the whole sequence.
        QCOMPARE(till.prompter.seen().join(QStringLiteral(" | ")), seen.join(QStringLiteral(" | ")));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // QFETCH finds a column by the variable's name, so these names must match the ones in
    // columns().
    void runRow(EdgeTerminal& terminal)
    {
        QFETCH(Operation, operation);
        QFETCH(Fault, fault);
        QFETCH(qint64, charged);
        QFETCH(int, recorded);
        QFETCH(QStringList, seen);
        run(terminal, operation, fault, charged, recorded, seen);
    }

    // Shared by the two families of SteriaPayEdge, which must behave alike: five faults for
    // purchase and refund each, then two cancels.
    static void steriaPayRows()
    {
        columns();
        for (const Operation op : {Operation::Purchase, Operation::Refund}) {
            const qint64 ore = signedOre(op);
            row(op, Fault::None, ore, 1, {});
            // The money is taken but not recorded, so the clerk must be told: first the question
            // about closing the window, then that the payment was not carried out, and last that
            // it was approved after all.
            row(op, Fault::LateApproval, ore, 0, {closeByHand, notPerformed, lateApproval});
            row(op, Fault::RepeatedApproval, ore, 1, {});
            row(op, Fault::LineDropped, ore, 0, {lostLine, unknownState});
            row(op, Fault::LateRet, ore, 1, {QStringLiteral("Communication with payment terminal is lost")});
        }
        row(Operation::Cancel, Fault::None, 0, 0, {notPerformed});
        // There is no question about closing by hand here: outside bank mode "Avbryt" closes the
        // window itself. The charge is 12550 because a cancel starts as a purchase.
        row(Operation::Cancel, Fault::LateApproval, 12550, 0, {notPerformed, lateApproval});
    }

    static void columns()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<qint64>("charged");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<QStringList>("seen");
    }
    // The tag joins the two names, as in "refund late-ret". The values must follow the order in
    // which columns() adds the columns, so columns() has to run before the first row.
    static void row(Operation operation, Fault fault, qint64 charged, int recorded, const QStringList& seen)
    {
        QTest::addRow("%s %s", qPrintable(operationName(operation)), qPrintable(faultName(fault)))
            << operation << fault << charged << recorded << seen;
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        db::Connection& c = database_->connection();
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        // Both prices are 125.5, so one line of this product makes exactly the amount that the
        // scripts, the payment view and the messages count on.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('8001', 'Kaffekvern', 125.5, 125.5, 25)");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_MAKS_RABATT) VALUES ('7', 'Kari', 15)");
        // Gives the card name sent by VerifoneEdge::success() an issuer id in the till.
        c.exec("INSERT INTO KORTUTSTEDER_VERIFONE (KOV_NAVN, KOV_KO_ID) VALUES ('VISA', 3)");
        // Tender 2 is the one that CardPressView presses and savedCardRows() counts; without it
        // the payment screen would offer no card to press.
        activateTender(c, 2, QStringLiteral("BANKKORT"));
    }
    void cleanupTestCase() { database_.reset(); }

    void baxi_data()
    {
        columns();
        const QString rejected = QStringLiteral("Transaction rejected: AVBRUTT");
        for (const Operation op : {Operation::Purchase, Operation::Refund}) {
            const qint64 ore = signedOre(op);
            row(op, Fault::None, ore, 1, {});
            row(op, Fault::LateApproval, ore, 0, {closeByHand, notPerformed, lateApproval});
            row(op, Fault::RepeatedApproval, ore, 1, {});
            // Taken money without a readable result gets no record; the clerk is sent to the
            // terminal to check before paying again.
            row(op, Fault::Unreadable, ore, 0, {unknownState});
            row(op, Fault::LineDropped, ore, 0, {lostLine, unknownState});
            row(op, Fault::LateRet, ore, 1, {QStringLiteral("Connection rejected")});
        }
        // "AVBRUTT" is the display text that the cancel script sends, so this message also proves
        // that the terminal's own words reach the clerk.
        row(Operation::Cancel, Fault::None, 0, 0, {rejected, notPerformed});
        row(Operation::Cancel, Fault::LateApproval, 12550, 0, {notPerformed, lateApproval});
    }
    void baxi()
    {
        BaxiEdge terminal;
        runRow(terminal);
    }

    void baxiDotNet_data()
    {
        columns();
        const QString rejected = QStringLiteral("Transaksjon feilet: AVBRUTT");
        for (const Operation op : {Operation::Purchase, Operation::Refund}) {
            const qint64 ore = signedOre(op);
            row(op, Fault::None, ore, 1, {});
            row(op, Fault::LateApproval, ore, 0, {closeByHand, notPerformed, lateApproval});
            row(op, Fault::RepeatedApproval, ore, 1, {});
            row(op, Fault::Unreadable, ore, 0, {unknownState});
            row(op, Fault::LineDropped, ore, 0, {lostLine, unknownState});
            row(op, Fault::LateRet, ore, 1, {QStringLiteral("Connection rejected")});
        }
        row(Operation::Cancel, Fault::None, 0, 0, {rejected, notPerformed});
    }
    void baxiDotNet()
    {
        DotNetEdge terminal;
        runRow(terminal);
    }

    void babs_data()
    {
        columns();
        // The family takes purchases only: a refund reaches no terminal.
        row(Operation::Purchase, Fault::None, 12550, 1, {});
        row(Operation::Purchase, Fault::LateApproval, 12550, 0, {closeByHand, notPerformed, lateApproval});
        row(Operation::Purchase, Fault::RepeatedApproval, 12550, 1, {});
        row(Operation::Purchase, Fault::Unreadable, 12550, 0, {unknownState});
        row(Operation::Purchase, Fault::LineDropped, 12550, 0, {lostLine, unknownState});
        // Charge and record are both 0, and the clerk learns that the payment was not carried out.
        row(Operation::Refund, Fault::None, 0, 0, {notPerformed});
        row(Operation::Cancel, Fault::None, 0, 0, {notPerformed});
        row(Operation::Cancel, Fault::LateApproval, 12550, 0, {notPerformed, lateApproval});
    }
    void babs()
    {
        BabsEdge terminal;
        runRow(terminal);
    }

    void verifone_data()
    {
        columns();
        const QString timeout = QStringLiteral("Bank terminal timeout");
        for (const Operation op : {Operation::Purchase, Operation::Refund}) {
            const qint64 ore = signedOre(op);
            row(op, Fault::None, ore, 1, {});
            // The wait ends with the terminal's own time-out, so a message about it stands where
            // other families have the question about closing the window.
            row(op, Fault::LateApproval, ore, 0, {timeout, notPerformed, lateApproval});
            row(op, Fault::RepeatedApproval, ore, 1, {});
            row(op, Fault::LineDropped, ore, 0,
                {QStringLiteral("Bank Terminal Error, Forbindelsen til bankterminalen ble brutt"),
                 unknownState});
            row(op, Fault::LateRet, ore, 1, {QStringLiteral("Kunne ikke kontakte bankterminalen")});
        }
        row(Operation::Cancel, Fault::None, 0, 0,
            {QStringLiteral("Bank terminal failed, Avbrutt"), notPerformed});
    }
    void verifone()
    {
        VerifoneEdge terminal;
        runRow(terminal);
    }

    void steriaPay_data() { steriaPayRows(); }
    void steriaPay()
    {
        SteriaPayEdge terminal(bttSteriaPAY);
        runRow(terminal);
    }
    void payPoint_data() { steriaPayRows(); }
    void payPoint()
    {
        SteriaPayEdge terminal(bttPayPoint);
        runRow(terminal);
    }

    // Two card sales in a row: the second receipt and its payment's receipt text carry only its own slip,
    // also when the terminal approved the first after the wait.
    void aCardReceiptCarriesOnlyItsOwnSlip_data()
    {
        // The family is carried as an int and cast back in the test, since TBankTerminalType is
        // not declared as a meta type here.
        QTest::addColumn<int>("family");
        QTest::addColumn<bool>("firstApprovedLate");
        QTest::newRow("SteriaPAY") << int(bttSteriaPAY) << false;
        QTest::newRow("PayPoint") << int(bttPayPoint) << false;
        QTest::newRow("SteriaPAY, the first approved after the wait") << int(bttSteriaPAY) << true;
        QTest::newRow("PayPoint, the first approved after the wait") << int(bttPayPoint) << true;
    }
    void aCardReceiptCarriesOnlyItsOwnSlip()
    {
        QFETCH(int, family);
        QFETCH(bool, firstApprovedLate);
        db::Connection& c = database_->connection();
        RelayPrompter relay;
        SteriaPayEdge terminal{TBankTerminalType(family)};
        QVERIFY(terminal.open(c, relay));
        // With these settings the same window goes on to a new sale after payment, which the test
        // needs for its second sale: what an earlier slip leaves behind would be in the same
        // objects.
        SaleWindowRig till(c, database_->folder(),
                           "[General]\r\nUseSameOrderInstance=1\r\nAutoNewOrder=1\r\n", {}, {}, nullptr, {},
                           nullptr, terminal.terminals());
        relay.to = &till.prompter;
        // The receipt texts of the sale's payments as the payment screen wrote them.
        QStringList paymentTexts;
        // Reads the receipt texts through afterPresses, before completion. The list is emptied at
        // each payment, so at the end it holds those of the second one only.
        till.paymentView = [&till, &paymentTexts](TfrmBetaling& rules) {
            return std::make_unique<CardPressView>(
                rules, QStringLiteral("125,50"), 1, [&till, &paymentTexts] {
                    paymentTexts.clear();
                    db::MemTable& payments = till.screen().ordre().tables.memBetalingTransaksjon;
                    for (int row = 0; row < payments.recordCount(); ++row)
                        paymentTexts << payments
                                            .valueAt(row,
                                                     payments.fieldIndex(QStringLiteral("KvitteringTekst")))
                                            .toString();
                });
        };
        QVERIFY(till.window->open());

        if (firstApprovedLate) {
            terminal.script(Operation::Purchase, Fault::LateApproval);
            // The window is closed while the terminal is still working, and the approval with its
            // own slip comes only after the payment has returned.
            whenShown(terminal.window(), [&terminal] { terminal.endWait(); });
            till.prompter.expectQuestion(closeByHand, true)
                .expectMessage(notPerformed)
                .expectMessage(lateApproval);
            till.type(QStringLiteral("8001"));
            till.action("actiPayment")->trigger();
            terminal.approveLate(Operation::Purchase);
            // The late slip must have reached the driver before the second payment begins;
            // otherwise the test would not show that it is kept off the next receipt.
            QTRY_VERIFY_WITH_TIMEOUT(terminal.textLog().contains(notTaken), 120000);
        } else {
            terminal.script(Operation::Purchase, Fault::None);
            till.type(QStringLiteral("8001"));
            till.action("actiPayment")->trigger();
            QCOMPARE(till.printed.size(), 1);
        }
        // The count depends on the first payment, which prints a receipt only when it was approved
        // in time, so the second is measured against it.
        const qsizetype printedBefore = till.printed.size();
        // Set before script(), which copies the slip into the terminal's reactions.
        terminal.slip = QStringLiteral("KVITTERING 2\n");
        terminal.script(Operation::Purchase, Fault::None);
        // After the refused payment the first sale is still open; it is paid again.
        if (!firstApprovedLate)
            till.type(QStringLiteral("8001"));
        till.action("actiPayment")->trigger();

        QCOMPARE(till.printed.size(), printedBefore + 1);
        const QString receipt = till.printed.last();
        // Exactly one: the slip must be on the receipt, and must not be printed twice.
        QCOMPARE(receipt.count(QStringLiteral("KVITTERING 2")), 1);
        QVERIFY2(!receipt.contains(QStringLiteral("STERIA KVITTERING")) &&
                     !receipt.contains(QStringLiteral("SEN KVITTERING")),
                 qPrintable(receipt));
        // One entry with exactly this text: neither an earlier slip joined to it nor a payment
        // left over from the refused first try.
        QCOMPARE(paymentTexts, QStringList{QStringLiteral("KVITTERING 2\n")});
        QCOMPARE(till.prompter.problems(), QString());
    }

    void point_data()
    {
        columns();
        // The library's call blocks while the terminal works: no result comes after it returned.
        for (const Operation op : {Operation::Purchase, Operation::Refund}) {
            const qint64 ore = signedOre(op);
            row(op, Fault::None, ore, 1, {});
            // The terminal has charged the amount but reports 3, so nothing is recorded and the
            // clerk is warned that the state is unknown.
            row(op, Fault::PointResult3, ore, 0, {unknownState});
        }
        row(Operation::Cancel, Fault::None, 0, 0,
            {QStringLiteral("Avbrutt av kunde (feilkode 20)"), notPerformed});
    }
    void point()
    {
        PointEdge terminal;
        runRow(terminal);
    }
};

LUMORA_TEST_MAIN(TestDbTerminalMoneyEdges)
#include "tst_db_terminalmoneyedges.moc"
