#include "customers/CouponPanel.h"
#include "customers/LojaleKunderDlg.h"
#include "customers/StickyStreet.h"
#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "LoyaltyStandIn.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <algorithm>
#include <functional>
#include <QDir>
#include <QHttpServer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <unistd.h>

namespace {

// The sale's coupon table with two coupons.
struct SaleCoupons
{
    // The dialog makes one tile for each record, with Beskrivelse as caption and Id as the
    // coupon's id. The table must outlive the dialog call, since pressing a tile deletes from it.
    db::MemTable table{QStringLiteral("memKupong"),
                       {{QStringLiteral("Id"), db::FieldType::String, 64},
                        {QStringLiteral("Beskrivelse"), db::FieldType::String, 100}}};
    SaleCoupons()
    {
        table.open();
        for (const auto& [id, text] : {std::pair{"K-1", "Tre for to"}, std::pair{"K-2", "Gratis kaffe"}}) {
            table.append();
            table.setValue(QStringLiteral("Id"), QString::fromLatin1(id));
            table.setValue(QStringLiteral("Beskrivelse"), QString::fromUtf8(text));
            table.post();
        }
    }
};

// The name must belong to a label in the dialog, as the pointer found is used directly.
QString labelText(QWidget* dialog, const char* name)
{
    return dialog->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

QPushButton* buttonOf(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

// "Lojale kunder" offscreen over pages of the coupon service served on loopback.
class TestLojaleKunderDlg : public QObject
{
    Q_OBJECT

private:
    QHttpServer pages_;
    quint16 port_ = 0;
    // Read by the routes at the moment of the request, so a test sets its page before it opens the
    // dialog.
    QString memberPage_;
    QString couponPage_;
    // Path and query of each request in order of arrival, still percent-encoded, and emptied
    // before each test.
    QStringList requested_;
    ScriptedPrompter prompter_;

    // Valid only after initTestCase() has stored the port.
    QString address(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
    }
    // With method 2 the member is read from tags in the page, with method 1 from an input field.
    // The member address takes shop before telephone, while the coupon address takes member before
    // shop.
    OculosSettings settings(int parseMethod = 2) const
    {
        OculosSettings s;
        s.ParseMethod = parseMethod;
        s.URL = address(QStringLiteral("/medlem?avd=%s&tlf=%s"));
        s.CouponListURL = address(QStringLiteral("/kuponger/%s?avd=%s"));
        return s;
    }
    TfrmLojaleKunderDlg::Services oculos(const OculosSettings& s)
    {
        return {TLoyaltyType::ltOculos, s, prompter_, {}, 0};
    }
    // Runs once the dialog has read the page it loaded: its own reading is done before the page answers the
    // next script. The dialog is closed after a while in any case, so a test never hangs.
    static void whenPageRead(TfrmLojaleKunderDlg& dialog, std::function<void()> then)
    {
        // Fires for each page that loads, so a test that expects two pages has to count them
        // itself. The callback is copied into the handlers because they run long after this
        // function has returned.
        QObject::connect(dialog.Browser(), &QWebEngineView::loadFinished, &dialog, [&dialog, then](bool) {
            dialog.Browser()->page()->runJavaScript(QStringLiteral("1"), [then](const QVariant&) { then(); });
        });
        // The dialog is the timer's context, so a timer still pending when the dialog is destroyed
        // never fires.
        QTimer::singleShot(HangGuardMs, &dialog, &QDialog::reject);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Chromium refuses its sandbox to root; the till itself never turns it off.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        pages_.route("/medlem", [this](const QHttpServerRequest& request) {
            // Kept fully encoded, so the tests can tell a sent %2B from a plus and a %20 from a
            // blank.
            requested_ << request.url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority |
                                                 QUrl::FullyEncoded);
            return QHttpServerResponse("text/html", memberPage_.toUtf8());
        });
        pages_.route("/ikkefunnet", [this](const QHttpServerRequest& request) {
            requested_ << request.url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority |
                                                 QUrl::FullyEncoded);
            return QHttpServerResponse("text/html", QByteArray("<p>Fant ikke medlemmet</p>"));
        });
        // The argument matches the member number in the path. The handler leaves it unused, as the
        // recorded address already contains it.
        pages_.route("/kuponger/<arg>", [this](const QString&, const QHttpServerRequest& request) {
            requested_ << request.url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority |
                                                 QUrl::FullyEncoded);
            return QHttpServerResponse("text/html", couponPage_.toUtf8());
        });
        // No port is asked for, so the system picks a free one. A result of 0 means that listening
        // failed.
        port_ = pages_.listen(QHostAddress::LocalHost);
        QVERIFY(port_ != 0);
    }
    void init() { requested_.clear(); }

    void theMemberPageNamesTheMember_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("okEnabled");
        // Of the two numbers on this page the card id Ab22 is taken, not 111, and the tag names
        // match in whatever case they are written.
        QTest::newRow("tags in mixed case, the card id over the first")
            << "<MembershipNumber>111</MembershipNumber><lumoraDiscountCardId>Ab22</lumoraDiscountCardId>"
               "<MOBILEPHONE>4790</MOBILEPHONE><VoyadoMembershipNumber>V9</VoyadoMembershipNumber>"
            << "Medlemsnummer: Ab22" << true;
        // A member 0 is shown in the line but cannot be chosen: OK stays disabled, as it does with
        // no member at all.
        QTest::newRow("member 0") << "<MEMBERSHIPNUMBER>0</MEMBERSHIPNUMBER>"
                                  << "Medlemsnummer: 0" << false;
        QTest::newRow("no member") << "<p>Søk etter medlem</p>"
                                   << "Ingen medlem er valgt" << false;
    }
    void theMemberPageNamesTheMember()
    {
        QFETCH(QString, page);
        QFETCH(QString, line);
        QFETCH(bool, okEnabled);
        memberPage_ = page;
        TfrmLojaleKunderDlg dialog(oculos(settings()));
        dialog.SetAvdNr(QStringLiteral("12"));
        dialog.SetTelephone(QStringLiteral("+47 900"));
        QString shownLine;
        bool enabled = false;
        // The label and the button are read while the dialog is open and its page has been read.
        // The variables captured by reference outlive Execute, which returns only after this has
        // run or the guard has closed the dialog.
        whenPageRead(dialog, [&] {
            shownLine = labelText(&dialog, "lblOculosKundenr");
            enabled = buttonOf(&dialog, "OKBtn")->isEnabled();
            // A disabled OK would leave the dialog open until the guard timer, so those rows close
            // it by cancelling.
            if (enabled)
                buttonOf(&dialog, "OKBtn")->click();
            else
                dialog.reject();
        });
        QCOMPARE(dialog.Execute(QString(), QString()), okEnabled);
        QCOMPARE(shownLine, line);
        QCOMPARE(enabled, okEnabled);
        // The plus and the blank in +47 900 are encoded as %2B and %20; a bare plus in a query is
        // often read as a blank.
        QCOMPARE(requested_, QStringList{"/medlem?avd=12&tlf=%2B47%20900"});
        if (okEnabled) {
            QCOMPARE(dialog.OculosKundenr(), QStringLiteral("Ab22"));
            // The number on the page replaces the one given through SetTelephone.
            QCOMPARE(dialog.Telephone(), QStringLiteral("4790"));
            QCOMPARE(dialog.VoyadoKundenr(), QStringLiteral("V9"));
        }
    }

    void aCanceledActionShowsTheNotFoundPage_data()
    {
        QTest::addColumn<QString>("notFoundUrl");
        QTest::addColumn<QStringList>("requested");
        QTest::addColumn<QString>("member");
        // The text "Action Canceled" on the first page sends the dialog on to the not-found page.
        // That page has no member tags, so the 55 from the first page must not be left behind.
        QTest::newRow("with a not-found page")
            << "/ikkefunnet?avd=%s" << QStringList{"/medlem?avd=12&tlf=", "/ikkefunnet?avd=12"} << "";
        // With no not-found address the same page is read as usual, and its member 55 counts.
        QTest::newRow("without, the page is read") << "" << QStringList{"/medlem?avd=12&tlf="} << "55";
    }
    void aCanceledActionShowsTheNotFoundPage()
    {
        QFETCH(QString, notFoundUrl);
        QFETCH(QStringList, requested);
        QFETCH(QString, member);
        memberPage_ = QStringLiteral("<p>Action Canceled</p><MEMBERSHIPNUMBER>55</MEMBERSHIPNUMBER>");
        OculosSettings s = settings();
        // An empty value has to stay empty: address() would turn it into the server's root, which
        // is a real address.
        s.NotFoundURL = notFoundUrl.isEmpty() ? QString() : address(notFoundUrl);
        TfrmLojaleKunderDlg dialog(oculos(s));
        dialog.SetAvdNr(QStringLiteral("12"));
        int pages = 0;
        QString read;
        whenPageRead(dialog, [&] {
            // Waits for the last expected page. In the row with two requests the first call only
            // counts and returns, and the member is read on the second.
            if (++pages < requested.size())
                return;
            read = dialog.OculosKundenr();
            dialog.reject();
        });
        QVERIFY(!dialog.Execute(QString(), QString()));
        QCOMPARE(requested_, requested);
        QCOMPARE(read, member);
    }

    void theOlderMemberPageNamesTheMemberInItsField_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("member");
        // A field named kundenr gives its whole value, here all 17 digits.
        QTest::newRow("named kundenr")
            << "<table><tr><TD><INPUT disabled value=12345678901234567 name=kundenr> </TD>"
            << "12345678901234567";
        // Without that name only the first 14 characters are taken, so 12345678901234567 becomes
        // 12345678901234.
        QTest::newRow("without its name, 14 characters")
            << "<table><tr><TD><INPUT disabled value=12345678901234567 name=annet> </TD>"
            << "12345678901234";
        // The field lacks the word disabled, and so gives no member even though it is named
        // kundenr.
        QTest::newRow("an open field is no member") << "<table><tr><TD><INPUT value=123 name=kundenr> </TD>"
                                                    << "";
    }
    void theOlderMemberPageNamesTheMemberInItsField()
    {
        QFETCH(QString, page);
        QFETCH(QString, member);
        memberPage_ = page;
        // Method 1 selects the reading of the input field; the default in settings() would look
        // for tags instead.
        TfrmLojaleKunderDlg dialog(oculos(settings(1)));
        QString read;
        whenPageRead(dialog, [&] {
            read = dialog.OculosKundenr();
            dialog.reject();
        });
        dialog.Execute(QString(), QString());
        QCOMPARE(read, member);
    }

    void theFullKeyboardOffersTheDomainKeys()
    {
        TfrmLojaleKunderDlg dialog(oculos(settings()));
        for (const char* key : {".NO", ".COM"}) {
            const auto keys = dialog.findChildren<QPushButton*>();
            // The keys are looked up by caption among all the dialog's buttons.
            const auto found = std::find_if(keys.begin(), keys.end(), [key](const QPushButton* button) {
                return button->text() == QLatin1String(key);
            });
            QVERIFY2(found != keys.end(), key);
            // The dialog is never opened here, so isVisible() would be false for every child.
            // isHidden() tells only whether the key itself was hidden.
            QVERIFY2(!(*found)->isHidden(), key);
        }
    }
    void ikkeVelgTakesTheMemberOff()
    {
        memberPage_ =
            QStringLiteral("<MEMBERSHIPNUMBER>77</MEMBERSHIPNUMBER><MOBILEPHONE>4790</MOBILEPHONE>");
        TfrmLojaleKunderDlg dialog(oculos(settings()));
        whenPageRead(dialog, [&] { buttonOf(&dialog, "btnDeselect")->click(); });
        // True with an empty member means that the member was taken off, while a cancel answers
        // false. The telephone read from the page goes too.
        QVERIFY(dialog.Execute(QString(), QString()));
        QCOMPARE(dialog.OculosKundenr(), QString());
        QCOMPARE(dialog.Telephone(), QString());
    }

    void theMemberPageNeedsASafeAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("refusal");
        // A blank address is no error: Execute answers false without an exception, so the refusal
        // stays empty.
        QTest::newRow("blank: nothing shown") << " "
                                              << "";
        QTest::newRow("plain http elsewhere")
            << "http://medlem.example/%s"
            << "Adressen URL i Oculos seksjonen av LumoraPOS.ini må bruke https";
    }
    void theMemberPageNeedsASafeAddress()
    {
        QFETCH(QString, url);
        QFETCH(QString, refusal);
        OculosSettings s = settings();
        s.URL = url;
        TfrmLojaleKunderDlg dialog(oculos(s));
        // Runs only if Execute opens the dialog and starts an event loop. Accepting then makes
        // Execute answer true, so the check fails at once instead of the test hanging.
        QTimer::singleShot(0, &dialog, [&dialog] {
            if (dialog.isVisible())
                dialog.accept();
        });
        QString refused;
        try {
            QVERIFY(!dialog.Execute(QString(), QString()));
        } catch (const Exception& e) {
            refused = e.message();
        }
        QCOMPARE(refused, refusal);
        QVERIFY(requested_.isEmpty());
    }

    void theCouponPageChoosesOneCouponBesideTheSalesTiles()
    {
        // The blanks around K-9 are trimmed from the id. The other tags give offer 42, a use count
        // of at most 2, and the description.
        couponPage_ = QStringLiteral("<h1>Kuponger</h1><CouponId> K-9 </CouponId><PR_ID>42</PR_ID>"
                                     "<UseCount>2</UseCount><Description>Halv pris</Description>");
        SaleCoupons sale;
        db::MemTable& coupons = sale.table;
        TfrmLojaleKunderDlg dialog(oculos(settings()));
        dialog.SetAvdNr(QStringLiteral("12"));
        QStringList captions;
        // Queued before the call and run once the dialog's event loop turns. The captions are
        // copied there, while the dialog is open.
        QTimer::singleShot(0, &dialog, [&] {
            for (TCouponPanel* tile : dialog.CouponTiles())
                captions << tile->Caption() + QLatin1Char('/') + tile->Id();
        });
        // Nothing in this test presses a button: the dialog accepts by itself when the page names
        // a coupon. The guard would reject it, and the check on the next line would fail.
        QTimer::singleShot(HangGuardMs, &dialog, &QDialog::reject);
        QVERIFY(dialog.OculosCoupons(QStringLiteral("M 17"), coupons));
        QCOMPARE(captions, (QStringList{"Tre for to/K-1", "Gratis kaffe/K-2"}));
        QCOMPARE(requested_, QStringList{"/kuponger/M%2017?avd=12"});
        QCOMPARE(dialog.Coupon_Id(), QStringLiteral("K-9"));
        QCOMPARE(dialog.Pr_Id(), 42);
        QCOMPARE(dialog.MaxUseCount(), 2);
        QCOMPARE(dialog.Description(), QStringLiteral("Halv pris"));
        QCOMPARE(labelText(&dialog, "lblKupongTittel"),
                 QStringLiteral("Følgende kuponger er valgt (trykk på en kupong for å ikke velge den"));
        // The chosen coupon is not added to the table. It is handed over through the getters
        // alone, and the sale keeps its two.
        QCOMPARE(coupons.recordCount(), 2);
    }

    void aTilePressedLeavesTheSale()
    {
        // Names no coupon, so the dialog stays open and the tiles can be pressed.
        couponPage_ = QStringLiteral("<h1>Ingen kupong valgt</h1>");
        SaleCoupons sale;
        db::MemTable& coupons = sale.table;
        TfrmLojaleKunderDlg dialog(oculos(settings()));
        // Both removals are confirmed with yes. The first succeeds silently, while the second
        // finds no record and ends in the message.
        prompter_.expectQuestion(QStringLiteral("Vil du fjerne denne kupongen fra dette kjøpet?"), true)
            .expectQuestion(QStringLiteral("Vil du fjerne denne kupongen fra dette kjøpet?"), true)
            .expectMessage(QStringLiteral("Klarte ikke å fjerne kupongen fra dette kjøpet"));
        bool hidden = false;
        whenPageRead(dialog, [&] {
            TCouponPanel* first = dialog.CouponTiles().at(0);
            // Deletes K-1 from the table and hides its tile, which leaves K-2 as the only record.
            first->Button()->click();
            hidden = first->isHidden();
            // The second tile's coupon left the sale another way.
            coupons.setRecNo(0);
            // Record numbers start at 0, so this deletes K-2 behind the dialog's back while its
            // tile is still showing.
            coupons.deleteRecord();
            dialog.CouponTiles().at(1)->Button()->click();
            buttonOf(&dialog, "OKBtn")->click();
        });
        // OK without a new coupon still answers true, so the caller has to look at Coupon_Id() to
        // know whether one was chosen.
        QVERIFY(dialog.OculosCoupons(QStringLiteral("17"), coupons));
        QVERIFY(hidden);
        QVERIFY(coupons.isEmpty());
        QCOMPARE(dialog.Coupon_Id(), QString());
        QCOMPARE(prompter_.problems(), QString());
    }

    void theCouponPageNeedsItsAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("blank") << ""
                               << "Du må definere CouponListURL i Oculos seksjonen av LumoraPOS.ini";
        QTest::newRow("no placeholder") << "https://k.example/kuponger"
                                        << "CouponListURL må inneholde %s placeholder for medlemsnummer";
    }
    // No guard timer is set, because the address is checked and refused before the dialog opens.
    void theCouponPageNeedsItsAddress()
    {
        QFETCH(QString, url);
        QFETCH(QString, refusal);
        OculosSettings s = settings();
        s.CouponListURL = url;
        SaleCoupons sale;
        db::MemTable& coupons = sale.table;
        TfrmLojaleKunderDlg dialog(oculos(s));
        QString refused;
        try {
            dialog.OculosCoupons(QStringLiteral("17"), coupons);
        } catch (const Exception& e) {
            refused = e.message();
        }
        QCOMPARE(refused, refusal);
    }

    void theLoyaltyReplyIsShownFromMemory()
    {
        LoyaltyStandIn service;
        QVERIFY2(service.ready(), qPrintable(service.error()));
        service.setReply("<response><customer><code>M-17</code></customer><campaigns><campaign><id>C1</id>"
                         "<name>Klubben</name><balance>12.50</balance></campaign></campaigns></response>");
        TStickyStreet client;
        client.api_url = service.url();
        // This client carries its own trusted roots, so the process-wide TLS default is left
        // alone.
        client.trustedRoots = service.roots();
        TfrmLojaleKunderDlg dialog({TLoyaltyType::ltStickyStreet, OculosSettings(), prompter_, {}, 0});
        QString shown;
        whenPageRead(dialog, [&] {
            // The text arrives later through a callback, so the dialog is closed inside it.
            // Closing it straight after the request would let Execute return with the text still
            // empty.
            dialog.Browser()->page()->toPlainText([&](const QString& text) {
                shown = text;
                dialog.reject();
            });
        });
        QVERIFY(!dialog.Execute(client, QStringLiteral("4790")));
        QVERIFY2(shown.contains(QStringLiteral("M-17")), qPrintable(shown));
        // The reply must not be left on disk as ss.xml in the working directory.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("ss.xml"))));
    }
};

LUMORA_TEST_MAIN(TestLojaleKunderDlg)
#include "tst_lojalekunderdlg.moc"
