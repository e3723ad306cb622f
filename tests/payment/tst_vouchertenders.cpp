/*
 * Drives the payment screen of a sale with gift cards and credit notes, with scripted dialogs,
 * terminal and signature behind it. Sale wires these into a PaymentFixture and opens the screen; a
 * test then sets what a dialog finds and presses tender 3 for a credit note or 4 for a gift card.
 * A positive sale takes a voucher in as payment, while a negative one issues a credit note, either
 * on paper through IssuedCreditNotes or loaded onto a card by the terminal. The tests read the
 * outcome back from the payment rows, the issued notes and what the fakes recorded.
 */
#include "documents/IssuedCreditNotes.h"
#include "payment/CreditNoteNumber.h"
#include "payment/CreditNoteTender.h"
#include "payment/GiftCardTender.h"
#include "payment/VoucherDialogs.h"
#include "PaymentFakes.h"
#include "sales/SaveOrderBatch.h"
#include "sales/StoredValueTerminal.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Answers from its fields whatever payment is passed in, so a test can change the result or the
// voucher between two presses.
struct TenderFakeGiftDialog final : IHentGavekort
{
    TGavekortResult result = gkrUseNew;
    std::optional<VoucherRow> found;
    // True when the voucher's number alone identifies it; false makes the shop number part of the
    // identity as well.
    bool keyOnly = false;
    TGavekortResult Execute(const TenderPayment&) override { return result; }
    std::optional<VoucherRow> Found() const override { return found; }
    bool KeyIsIdOnly() const override { return keyOnly; }
};

struct TenderFakeNoteDialog final : IHentTilgodelapp
{
    TTilgodelappResult result = tgrUseNew;
    std::optional<VoucherRow> found;
    bool keyOnly = false;
    int shown = 0;
    TTilgodelappResult Execute(const TenderPayment&) override
    {
        ++shown;
        return result;
    }
    std::optional<VoucherRow> Found() const override { return found; }
    bool KeyIsIdOnly() const override { return keyOnly; }
};

// A bank terminal that loads stored value as scripted.
struct ScriptedStoredValueTerminal final : IStoredValueTerminal, ITerminalSlipPrinter
{
    bool can = true;
    QList<bool> answers;  // one per load; an empty script approves
    bool unknown = false; // whether a refused load's end could not be learnt
    QList<Money> loads;
    QString printText = "NETS\nLADET";
    QStringList slips;
    bool CanLoadStoredValue() const override { return can; }
    bool LoadStoredValue(Money amount) override
    {
        // The load is recorded before it is answered, so a refused load is listed too. Answers are
        // used up in order: with {false} the first load is refused and the next one approved.
        loads.append(amount);
        return answers.isEmpty() || answers.takeFirst();
    }
    // Hands the text over once and leaves it empty, so a second take cannot print the same slip
    // again.
    QString TakePrintText() override { return std::exchange(printText, QString()); }
    bool LastLoadUnknown() const override { return unknown; }
    bool HasReceiptPrinter() const override { return true; }
    void PrintTerminalSlip(const QString& text) override { slips.append(text); }
};

struct TenderFakeSignature final : ICreditSlipSignature
{
    qint64 id = -1;
    QStringList titles;
    qint64 SignCreditSlip(const QString& title) override
    {
        titles.append(title);
        return id;
    }
};

// The shop number carries a trailing space on purpose: the tests expect it stored as "12" and
// matched against a plain "12".
VoucherRow voucher(const QString& id, qint64 kroner)
{
    VoucherRow row;
    row.Id = id;
    row.AvdNr = "12 ";
    row.Kassenr = "3";
    row.Belop = Money::fromUnits(kroner);
    return row;
}

} // namespace

// The gift-card and credit-note tenders on the payment screen of a sale.
class TestVoucherTenders : public QObject
{
    Q_OBJECT

    struct Sale
    {
        // The fakes and settings stand before the two tenders because the tenders are built on
        // them; members are destroyed in reverse order, so the tenders go first.
        PaymentFixture f;
        TenderFakeGiftDialog giftDialog;
        TenderFakeNoteDialog noteDialog;
        ScriptedStoredValueTerminal terminal;
        TenderFakeSignature signature;
        IssuedCreditNotes issued;
        CreditNoteSettings settings;
        std::unique_ptr<GiftCardTender> gift;
        std::unique_ptr<CreditNoteTender> note;

        explicit Sale(qint64 totalOre, CreditNoteSettings s = {})
            : settings(std::move(s))
        {
            // The next credit note drawn gets number 45, which shows up inside the expected
            // 0001239000458.
            f.sale.numbers.next.insert("TG_ID", 45);
            // Shop and till are set here whatever settings a test passes in, since the expected
            // note numbers are built from 12 and 3.
            settings.IN_AVDNR = "12";
            settings.IN_KASSENR = "3";
            f.tenders.add(1, "KONTANT");
            f.tenders.add(3, "TILGODELAPP");
            f.tenders.add(4, "GAVEKORT");
            gift = std::make_unique<GiftCardTender>(giftDialog, f.ordre->tables.memBetalingTransaksjon);
            // The one terminal fake fills two places: by pointer as the terminal that loads value,
            // and by reference as the printer of its slip.
            CreditNoteServices services{noteDialog, f.sale.numbers, issued,          signature,
                                        &terminal,  terminal,       f.sale.prompter, f.sale.clock};
            note = std::make_unique<CreditNoteTender>(
                services, CreditNoteSale{f.ordre->tables.memBetalingTransaksjon, "7", "Kari"}, settings,
                QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
            // The handlers get plain pointers, and Sale keeps ownership. The keys must be the ids
            // the tenders were added under above, or a press would reach the wrong tender.
            f.handlers.insert(3, note.get());
            f.handlers.insert(4, gift.get());
            f.total(totalOre);
            f.make();
            // The screen opens and stays on the sale; each press then runs as from its buttons.
            f.screen->Execute(*f.ordre, {}, f.ordre->memOrdre.asMoney("Or_TotalInklMva"));
        }
    };

private Q_SLOTS:
    // With shop 12, till 3 and number 45 the plain form is the three run together, 12345, and the
    // stored id is just 45. The EAN-13 form ends in a check digit: the weighted sum of
    // 000123900045 is 15 + 3 * 9 = 42, which needs 8 to reach 50. A two-digit till makes the
    // number 14 digits long, too long for an EAN-13, so the stored id falls back to 45.
    void creditNoteNumbers_data()
    {
        QTest::addColumn<QString>("till");
        QTest::addColumn<bool>("ean13");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QString>("tgId");
        QTest::newRow("EAN-13") << "3" << true << "0001239000458"
                                << "0001239000458";
        QTest::newRow("plain") << "3" << false << "12345"
                               << "45";
        QTest::newRow("two-digit till") << "13" << true << "00012139000450"
                                        << "45";
    }
    void creditNoteNumbers()
    {
        QFETCH(QString, till);
        QFETCH(bool, ean13);
        // The spaces around the shop number must not reach the result.
        const CreditNoteNumber number = CreditNoteNumber::Make(" 12 ", till, 45, ean13);
        QTEST(number.Formatted, "formatted");
        QTEST(number.TG_ID, "tgId");
    }

    // The sale is 300 and the note 500. The whole note is booked, not the 300 typed, and the
    // difference of 200 becomes change.
    void noteWorthMoreThanTheRestLeavesChange()
    {
        Sale s(30000);
        s.noteDialog.found = voucher("0001239000458", 500);
        s.noteDialog.keyOnly = true;
        QCOMPARE(s.f.press(3, "300"), QString());
        QCOMPARE(s.f.payments(), (QList<QPair<qint64, Money>>{{3, Money::fromUnits(500)}}));
        QCOMPARE(s.f.screen->GiveBack(), Money::fromUnits(200));
        const db::MemTable& rows = s.f.ordre->tables.memBetalingTransaksjon;
        // The payment row keeps the note's number, its trimmed shop number and the key-only flag,
        // the same three things that tell two vouchers apart.
        QCOMPARE(rows.valueAt(0, rows.fieldIndex("GkTg_Id")).toString(), QString("0001239000458"));
        QCOMPARE(rows.valueAt(0, rows.fieldIndex("GkTg_AvdNr")).toString(), QString("12"));
        QVERIFY(rows.valueAt(0, rows.fieldIndex("GkTg_IdIsKeyOnly")).toBool());
    }

    // A key-only voucher is the same one even when the second shop number is 99. Without that flag
    // the shop counts too, so number 456 from shop 99 is a different gift card and is accepted.
    void sameVoucherTwiceIsRefused_data()
    {
        QTest::addColumn<qint64>("bfId");
        QTest::addColumn<bool>("keyOnly");
        QTest::addColumn<QString>("secondAvdNr");
        QTest::addColumn<QString>("refusal");
        const QString twice = "Du kan ikke benytte samme gavekort/tilgodelapp flere ganger";
        QTest::newRow("credit note by number") << qint64(3) << true << "99" << twice;
        QTest::newRow("gift card, same shop") << qint64(4) << false << "12" << twice;
        QTest::newRow("gift card, other shop") << qint64(4) << false << "99" << QString();
    }
    void sameVoucherTwiceIsRefused()
    {
        QFETCH(qint64, bfId);
        QFETCH(bool, keyOnly);
        QFETCH(QString, secondAvdNr);
        // The sale of 1000 leaves room for two payments of 100, so the second press cannot be
        // turned down for want of a remainder.
        Sale s(100000);
        VoucherRow row = voucher("456", 100);
        // Both dialogs find the same voucher; the tender id pressed decides which of them is
        // asked.
        s.noteDialog.found = s.giftDialog.found = row;
        s.noteDialog.keyOnly = s.giftDialog.keyOnly = keyOnly;
        QCOMPARE(s.f.press(bfId, "100"), QString());
        // In the same-shop row this changes "12 " to "12", so the match must also hold across
        // padding.
        row.AvdNr = secondAvdNr;
        s.noteDialog.found = s.giftDialog.found = row;
        QTEST(s.f.press(bfId, "100"), "refusal");
    }

    // A gift card follows the rule of the credit note: 300 is taken against a sale of 200, and 100
    // goes back.
    void giftCardPaysItsWholeValue()
    {
        Sale s(20000);
        s.giftDialog.found = voucher("2000001000007", 300);
        QCOMPARE(s.f.press(4, "200"), QString());
        QCOMPARE(s.f.screen->GiveBack(), Money::fromUnits(100));
    }

    void refusals_data()
    {
        QTest::addColumn<qint64>("bfId");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("result"); // 0 new, 1 old type, 2 cancel
        QTest::addColumn<QString>("refusal");
        QTest::newRow("gift card 0") << qint64(4) << "0" << 0 << "Beløpet kan ikke være 0";
        QTest::newRow("gift card cancelled")
            << qint64(4) << "100" << 2 << "Betaling med gavekort ble avbrutt";
        QTest::newRow("note cancelled") << qint64(3) << "100" << 2 << "Betaling med tilgodelapp ble avbrutt";
        QTest::newRow("note 0") << qint64(3) << "0" << 0 << "Beløpet kan ikke være 0";
    }
    void refusals()
    {
        QFETCH(qint64, bfId);
        QFETCH(QString, amount);
        QFETCH(int, result);
        Sale s(10000);
        // One number is cast to both enums, so the two must keep their answers in the same order.
        s.giftDialog.result = TGavekortResult(result);
        s.noteDialog.result = TTilgodelappResult(result);
        // A voucher is found even in the cancelled rows, so the refusal has to come from the
        // dialog's result and not from an empty find.
        s.giftDialog.found = s.noteDialog.found = voucher("456", 100);
        // Typing 0 against a total of 100 first raises the screen's own question. It is answered
        // yes here, so that the tender itself gets to refuse the amount.
        if (amount == "0")
            s.f.sale.prompter.expectQuestion("Du forsøker å registrere en betaling på 0,00, men kunden skal "
                                             "betale 100,00. Stemmer virkelig det?",
                                             true);
        QTEST(s.f.press(bfId, amount), "refusal");
        QCOMPARE(s.f.sale.prompter.problems(), QString());
        QVERIFY(s.f.payments().isEmpty());
    }

    // No voucher is set, so there is no value to take over and the typed 80 is booked as it
    // stands.
    void oldTypeTakesTheTypedAmount()
    {
        Sale s(10000);
        s.giftDialog.result = gkrUseOld;
        QCOMPARE(s.f.press(4, "80"), QString());
        QCOMPARE(s.f.payments(), (QList<QPair<qint64, Money>>{{4, Money::fromUnits(80)}}));
    }

    // A sale of -200 pays the customer back. The payment row keeps the minus sign, while the
    // issued note is worth a positive 200.
    void paperNoteIsRecordedForTheSave()
    {
        CreditNoteSettings settings;
        settings.UseEAN13OnGiftVoucherAndCreditSlip = true;
        settings.CreditSlipValidDays = 30;
        settings.SignaturePadEnabled = true;
        Sale s(-20000, settings);
        s.signature.id = 77;
        QCOMPARE(s.f.press(3, "-200"), QString());
        QCOMPARE(s.f.payments(), (QList<QPair<qint64, Money>>{{3, Money::fromUnits(-200)}}));
        QCOMPARE(s.issued.notes().size(), 1);
        const IssuedCreditNote& note = s.issued.notes().first();
        QCOMPARE(note.TG_ID, QString("0001239000458"));
        QCOMPARE(note.Belop, Money::fromUnits(200));
        QCOMPARE(note.ValidUntil, QDate(2026, 4, 4));
        QCOMPARE(note.SignatureId, qint64(77));
        QCOMPARE(s.signature.titles, QStringList{"Vennligst signer utstedelse tilgodelapp"});
        const db::MemTable& signatures = s.f.ordre->tables.memSignatur;
        QCOMPARE(signatures.recordCount(), 1);

        // Pressing the tender merely records the note; it becomes a statement when the order's
        // save is put together, with the note's id as the first parameter.
        SaveOrderBatch batch;
        QCOMPARE(s.issued.AddToSave(batch, s.f.ordre->tables.memBetalingTransaksjon).size(), 1);
        QCOMPARE(batch.statements().size(), 1);
        QCOMPARE(batch.statements().first().params.first().toString(), QString("0001239000458"));
    }

    // AddToSave goes by the payment rows as they are at the save, so a note whose row was deleted
    // adds no statement, though it was issued earlier.
    void clearedNoteIsNotStored()
    {
        Sale s(-20000);
        QCOMPARE(s.f.press(3, "-200"), QString());
        s.f.ordre->tables.memBetalingTransaksjon.first();
        s.f.ordre->tables.memBetalingTransaksjon.deleteRecord();
        SaveOrderBatch batch;
        QVERIFY(s.issued.AddToSave(batch, s.f.ordre->tables.memBetalingTransaksjon).isEmpty());
        QVERIFY(batch.statements().isEmpty());
    }

    // Mode 1 loads the card without asking, and mode 2 asks first and falls back to paper on a no.
    // A refused load whose end is unknown has its own message, because the card may already hold
    // the money and a second load could double it.
    void electronicNote_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("chooseElectronic");
        QTest::addColumn<bool>("approved");
        QTest::addColumn<bool>("unknown");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("electronic") << 1 << true << true << false << QString();
        QTest::newRow("asked, electronic") << 2 << true << true << false << QString();
        QTest::newRow("asked, paper") << 2 << false << true << false << QString();
        QTest::newRow("declined") << 1 << true << false << false << "Tilgodelappen ble ikke ladet";
        QTest::newRow("end unknown")
            << 1 << true << false << true
            << "Status for ladingen av tilgodelappen er ukjent (kr 150,50). Kontroller "
               "betalingsterminalen og dens siste kvittering før den lades på nytt.";
    }
    void electronicNote()
    {
        QFETCH(int, mode);
        QFETCH(bool, chooseElectronic);
        QFETCH(bool, approved);
        QFETCH(bool, unknown);
        CreditNoteSettings settings;
        settings.EnableElectronicCreditSlipDeposit = mode;
        Sale s(-15050, settings);
        s.terminal.answers = {approved};
        s.terminal.unknown = unknown;
        if (mode == 2)
            s.f.sale.prompter.expectQuestion(
                "Vil du bruke elektronisk tilgodelapp i stedet for papir tilgodelpapp?", chooseElectronic);
        // The prompt to insert the card belongs to the electronic path, so the paper row must not
        // expect it.
        if (chooseElectronic)
            s.f.sale.prompter.expectMessage("Sett inn tilgodelapp kort som skal lades med kr. 150,50");
        QTEST(s.f.press(3, "-150,50"), "refusal");
        QCOMPARE(s.f.sale.prompter.problems(), QString());
        if (!chooseElectronic) {
            QCOMPARE(s.issued.notes().size(), 1);
            return;
        }
        // The sale of -15050 øre is loaded as a positive 150,50. The refused rows check this too,
        // since the fake records a load before answering.
        QCOMPARE(s.terminal.loads, QList<Money>{Money::fromDecimal(15050, 2)});
        // An electronic note lives on the card, so nothing is left for the save to store, whether
        // or not the load succeeded.
        QVERIFY(s.issued.notes().isEmpty());
        // The terminal's text is printed after an approved load and not after a refused one.
        QCOMPARE(s.terminal.slips, approved ? QStringList{"NETS\nLADET"} : QStringList());
    }

    // With mode 1 there is no paper to fall back on, so a terminal that cannot load value stops
    // the payment.
    void electronicNoteNeedsATerminal()
    {
        CreditNoteSettings settings;
        settings.EnableElectronicCreditSlipDeposit = 1;
        Sale s(-10000, settings);
        s.terminal.can = false;
        QCOMPARE(s.f.press(3, "-100"),
                 QString("Denne kassen er ikke satt opp med en betalingsterminal som støtter lading av "
                         "tilgodelapper"));
    }
};

LUMORA_TEST_MAIN(TestVoucherTenders)
#include "tst_vouchertenders.moc"
