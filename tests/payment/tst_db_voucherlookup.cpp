#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "payment/VoucherLookup.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QFile>
#include <QTest>

namespace {

// Answers with a preset row index and notes how often it was asked and how many rows it was
// offered. An empty answer means the clerk cancelled.
struct LookupChooser final : IVoucherChooser
{
    std::optional<int> answer;
    int shown = 0;
    int rowsShown = 0;
    std::optional<int> Execute(VoucherKind, const QList<VoucherRow>& rows) override
    {
        ++shown;
        rowsShown = int(rows.size());
        return answer;
    }
};

// A number stays running once started, because nothing here removes it. That lets a test see
// whether a second request for the same number is held back.
struct LookupFetch final : IVoucherFetch
{
    QStringList running;
    QStringList descriptions;
    bool IsRunning(VoucherKind, const QString& number) const override { return running.contains(number); }
    void Start(VoucherKind, const QString& number, const QString& description) override
    {
        running.append(number);
        descriptions.append(description);
    }
};

// Gift cards: 2000001000007 (EAN-13, kind 1); "123456" read as 12/3/456 and as 123/4/56; a used card
// 7/1/89. One credit note, 0001239000458.
void voucherRows(db::Connection& c)
{
    const QString gift = "INSERT INTO GAVEKORT (GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_BELOP, GA_BT_ID) "
                         "VALUES (?, ?, ?, '7', ?, ?)";
    // The last value is GA_BT_ID, the payment the card was used in: null for a card still to be
    // used, 4711 for the used one.
    c.exec(gift, {"2000001000007", "1", "1", 300, QVariant()});
    c.exec(gift, {"456", "12", "3", 150, QVariant()});
    c.exec(gift, {"56", "123", "4", 200, QVariant()});
    c.exec(gift, {"89", "7", "1", 100, 4711});
    c.exec(
        "INSERT INTO TILGODELAPP (TG_ID, TG_AVDNR, TG_KASSENR, TG_AN_ID, TG_BELOP) VALUES (?, ?, ?, '7', ?)",
        {"0001239000458", "12", "3", 500});
}

} // namespace

class TestDbVoucherLookup : public QObject
{
    Q_OBJECT

    struct Lookup
    {
        // The look-up is constructed from the members above it, so it is declared last and is
        // destroyed first.
        TestDatabase database;
        ScriptedPrompter prompter;
        LookupChooser chooser;
        LookupFetch fetch;
        QStringList log;
        VoucherLookupSettings settings;
        std::unique_ptr<VoucherLookup> lookup;

        explicit Lookup(VoucherKind kind, VoucherLookupSettings s = {})
            : settings(std::move(s))
        {
            upgradeToProgramSchema(database);
            voucherRows(database.connection());
            // A fresh folder holds no such file, so by default the data link is missing. This has
            // to be filled in before the settings are passed on below.
            if (settings.lumoraUdlPath.isEmpty())
                settings.lumoraUdlPath = database.folder() + "/Lumora.UDL";
            // The log callback captures this, so a Lookup has to stay where it was constructed.
            lookup = std::make_unique<VoucherLookup>(kind, database.connection(), prompter, chooser, fetch,
                                                     settings, [this](const QString& l) { log.append(l); });
        }

        // Types the number afresh, then its confirmation; the refusal of the look-up, empty when none.
        QString type(const QString& number, const QString& confirmation = {})
        {
            try {
                // Emptied first, so that a confirmation left from an earlier call cannot match the
                // new number. If setNumber throws, the new confirmation is not entered at all.
                lookup->setConfirmation({});
                lookup->setNumber(number);
                if (!confirmation.isEmpty())
                    lookup->setConfirmation(confirmation);
            } catch (const Exception& e) {
                return e.message();
            }
            return {};
        }
    };

private Q_SLOTS:
    void giftCardOfThirteenDigitsByIdAlone()
    {
        Lookup l(VoucherKind::GiftCard);
        QCOMPARE(l.type("2000001000007"), QString());
        QVERIFY(l.lookup->okEnabled());
        QVERIFY(l.lookup->KeyIsIdOnly());
        QVERIFY(!l.lookup->confirmationVisible());
        QCOMPARE(l.lookup->found()->Belop, Money::fromUnits(300));
        // ID() joins department, till and id: 1, 1 and 2000001000007.
        QCOMPARE(l.lookup->found()->ID(), QString("112000001000007"));
    }

    void thirteenDigitNumbers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("disableCheck");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("checkDigitShown");
        // The check digit is right here (2 + 9 = 11, so 9), which leaves the kind, the seventh
        // digit, as the reason for the refusal.
        QTest::newRow("gift card of kind 9") << 0 << false << "2000009000009"
                                             << "Oppgitt nummer (2000009000009) er ikke et gavekort" << false;
        QTest::newRow("credit note of kind 1")
            << 1 << false << "2000001000007"
            << "Oppgitt nummer (2000001000007) er ikke en tilgodelapp" << false;
        // The right last digit would be 7: the weighted sum is 2 + 1 = 3, and 7 brings it to 10.
        QTest::newRow("wrong check digit") << 0 << false << "2000001000003"
                                           << "" << true;
        // With the check off the hint stays away, but OK stays disabled too, since no card has
        // this id.
        QTest::newRow("wrong check digit, check off") << 0 << true << "2000001000003"
                                                      << "" << false;
        // DisableGiftcardCheck has no effect on credit notes: the stored note ends in 8, and 7
        // still brings up the hint.
        QTest::newRow("credit note, check digit kept") << 1 << true << "0001239000457"
                                                       << "" << true;
    }
    void thirteenDigitNumbers()
    {
        QFETCH(int, kind);
        QFETCH(bool, disableCheck);
        QFETCH(QString, number);
        VoucherLookupSettings settings;
        settings.DisableGiftcardCheck = disableCheck;
        // The kind column holds 0 for a gift card and 1 for a credit note.
        Lookup l(kind == 0 ? VoucherKind::GiftCard : VoucherKind::CreditNote, settings);
        QTEST(l.type(number), "refusal");
        QTEST(l.lookup->checkDigitMessageVisible(), "checkDigitShown");
        QVERIFY(!l.lookup->okEnabled());
    }

    void creditNoteOfThirteenDigits()
    {
        Lookup l(VoucherKind::CreditNote);
        QCOMPARE(l.type("0001239000458"), QString());
        QVERIFY(l.lookup->okEnabled());
        QCOMPARE(l.lookup->found()->Belop, Money::fromUnits(500));
    }

    void usedCardIsRefused()
    {
        Lookup l(VoucherKind::GiftCard);
        // 7189 is read as 7/1/89, the card that already has a payment.
        QCOMPARE(l.type("7189", "7189"), QString("Dette gavekortet er brukt. Sjekk nummeret."));
        QVERIFY(!l.lookup->okEnabled());
    }

    void shortNumberNeedsTheSameConfirmation()
    {
        Lookup l(VoucherKind::GiftCard);
        // 7189 is the used card, yet no refusal comes: the card is not judged until the
        // confirmation equals the number.
        QCOMPARE(l.type("7189", "718"), QString());
        QVERIFY(!l.lookup->okEnabled());
        QVERIFY(l.lookup->confirmationVisible());
        QVERIFY(!l.lookup->KeyIsIdOnly());
        // A letter in the number leaves OK disabled even though both entries agree, and gives no
        // refusal.
        QCOMPARE(l.type("71x9", "71x9"), QString());
        QVERIFY(!l.lookup->okEnabled());
    }

    void sevenCharactersGiveFiveSplits()
    {
        const QList<VoucherSplit> splits = VoucherLookup::splits("1234567");
        // The middle part is one character and the outer parts take at least one each, so n
        // characters give n - 2 splits: 7 gives 5, and 2 gives none.
        QCOMPARE(splits.size(), 5);
        QCOMPARE(splits.first(), (VoucherSplit{"1", "2", "34567"}));
        QCOMPARE(splits.last(), (VoucherSplit{"12345", "6", "7"}));
        QVERIFY(VoucherLookup::splits("12").isEmpty());
    }

    void twoReadingsOpenTheChooser_data()
    {
        QTest::addColumn<int>("answer"); // -1: cancelled
        QTest::addColumn<bool>("ok");
        QTest::newRow("chosen") << 1 << true;
        QTest::newRow("cancelled") << -1 << false;
    }
    void twoReadingsOpenTheChooser()
    {
        QFETCH(int, answer);
        Lookup l(VoucherKind::GiftCard);
        // For -1 the answer is left empty, which the chooser returns as cancelled.
        if (answer >= 0)
            l.chooser.answer = answer;
        // "123456" reads as 12/3/456 and as 123/4/56.
        QCOMPARE(l.type("123456", "123456"), QString());
        QCOMPARE(l.chooser.shown, 1);
        QCOMPARE(l.chooser.rowsShown, 2);
        QTEST(l.lookup->okEnabled(), "ok");
        // Row 1 is the second reading, 123/4/56, worth 200; the first would give 150.
        if (answer >= 0)
            QCOMPARE(l.lookup->found()->Belop, Money::fromUnits(200));
    }

    void longScannedCodeNamesTheCard()
    {
        // The first six characters are dropped, then ABC, DE and FGHIJKL are taken while the 7 and
        // the 8 between them are skipped, and 9920 is put in front. The code below has one more
        // leading 0 and must give the same card.
        QCOMPARE(VoucherLookup::giftCardNumberOfLongCode("123456ABC7DE8FGHIJKLMNOPQRSTUVWXYZ01"),
                 QString("9920ABCDEFGHIJKL"));
        QCOMPARE(VoucherLookup::giftCardNumberOfLongCode("0123456ABC7DE8FGHIJKLMNOPQRSTUVWXYZ01"),
                 QString("9920ABCDEFGHIJKL"));
    }

    void missingNumberAsksTheBackOfficeOnce()
    {
        VoucherLookupSettings settings;
        settings.EnableLumoraHostLookup = true;
        Lookup l(VoucherKind::CreditNote, settings);
        QFile udl(l.settings.lumoraUdlPath);
        QVERIFY(udl.open(QIODevice::WriteOnly));
        udl.close();
        l.prompter.expectMessage("Vent 8-10 sekunder, og skriv nummeret inn på nytt")
            .expectMessage("Vent 8-10 sekunder, og skriv nummeret inn på nytt");
        QCOMPARE(l.type("99199", "99199"), QString());
        // The clerk is told to wait again, but the request is already running, so the single
        // description below proves that no second one was started.
        QCOMPARE(l.type("99199", "99199"), QString());
        QCOMPARE(l.prompter.problems(), QString());
        QCOMPARE(
            l.fetch.descriptions,
            QStringList{QString("Spør etter tilgodelapp ID 99199 mot %1").arg(l.settings.lumoraUdlPath)});
    }

    void missingDataLinkOnlyLogs()
    {
        VoucherLookupSettings settings;
        settings.EnableLumoraHostLookup = true;
        Lookup l(VoucherKind::GiftCard, settings);
        // The clerk gets the same message as with a working data link; the difference shows only
        // in the log and in the fetch that was not started.
        l.prompter.expectMessage("Vent 8-10 sekunder, og skriv nummeret inn på nytt");
        QCOMPARE(l.type("99199", "99199"), QString());
        QCOMPARE(l.prompter.problems(), QString());
        QVERIFY(l.fetch.descriptions.isEmpty());
        QCOMPARE(l.log.size(), 2);
    }

    void oldTypeAsks()
    {
        Lookup l(VoucherKind::GiftCard);
        l.prompter.expectQuestion("Betaler kunden med gammel gavekorttype ?", false);
        // The clerk's no comes back as false.
        QVERIFY(!l.lookup->OldTypeClick());
        QCOMPARE(l.prompter.problems(), QString());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbVoucherLookup)
#include "tst_db_voucherlookup.moc"
