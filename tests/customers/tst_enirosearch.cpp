#include "customers/EniroSearch.h"
#include "customers/EniroSearchResult.h"
#include "DirectoryStandIn.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Two cards as the directory sends them: a person with two mobile numbers and a company with only a
// surname in Latin-1 and no address.
const QByteArray directoryCards = "BEGIN:VCARD\r\n"
                                  "VERSION:3.0\r\n"
                                  "N:Nordmann;Kari;;;\r\n"
                                  "ADR;TYPE=HOME:Postboks 7;;Storgata 1;Oslo;;0150;Norge\r\n"
                                  "TEL;TYPE=CELL:911 11 111\r\n"
                                  "TEL;TYPE=HOME,PREF:22 33 44 55\r\n"
                                  "TEL;TYPE=CELL:922 22 222\r\n"
                                  "TEL;TYPE=WORK,PREF:23 00 00 00\r\n"
                                  "TEL;TYPE=FAX:23 00 00 01\r\n"
                                  "TEL;TYPE=WORK:99 99 99 99\r\n"
                                  "EMAIL:kari@x.no\r\n"
                                  "END:VCARD\r\n"
                                  "BEGIN:VCARD\r\n"
                                  "N;CHARSET=ISO-8859-1:Hansen \xC5s;\r\n"
                                  "END:VCARD\r\n";

} // namespace

// The phone directory: what is sent, what its vCards give, and the addresses the account may go to.
class TestEniroSearch : public QObject
{
    Q_OBJECT

    DirectoryStandIn directory_;

private Q_SLOTS:
    void aNumberIsSentWithoutBlanksAndEveryValueEncoded()
    {
        directory_.setReply(directoryCards);
        TEniroSearch search(directory_.url(), "p&ss ord", "kari nord");
        // The blanks are taken out of a number, so 912 34 567 goes out as Qnumber=91234567. A name
        // goes in qry instead and keeps its blanks as %20.
        search.SearchByNumber("912 34 567");
        // Left as it is, the & in the password would end the value and start a new parameter; as
        // %26 it stays inside.
        QCOMPARE(
            directory_.targets().last(),
            QString("/search?Qnumber=91234567&format=bigvcard&username=kari%20nord&password=p%26ss%20ord"));
        // Letters outside ASCII are encoded as UTF-8, so Æ becomes the two bytes %C3%86.
        search.SearchByName("Ærlig Åse&co");
        QCOMPARE(
            directory_.targets().last(),
            QString("/search?qry=%C3%86rlig%20%C3%85se%26co&format=bigvcard&username=kari%20nord&password="
                    "p%26ss%20ord"));
    }

    void theCardsBecomeHits()
    {
        directory_.setReply(directoryCards);
        TEniroSearch search(directory_.url(), "hemmelig", "kari");
        search.SearchByName("Nordmann");
        QCOMPARE(search.Count(), 2);
        const QList<EniroHit> hits = EniroHit::FromDirectory(search);
        const EniroHit& kari = hits.at(0);
        QCOMPARE(kari.Navn, QString("Kari Nordmann"));
        // A vCard address lists post box, extra line, street, town, region, postcode and country.
        // The street becomes the first address line and the post box the second.
        QCOMPARE(kari.Adresse1, QString("Storgata 1"));
        QCOMPARE(kari.Adresse2, QString("Postboks 7"));
        QCOMPARE(kari.Postnr, QString("0150"));
        QCOMPARE(kari.Poststed, QString("Oslo"));
        // Of two mobile numbers the later one wins, so 911 11 111 is replaced.
        QCOMPARE(kari.TelefonMobil, QString("922 22 222"));
        QCOMPARE(kari.TelefonHjem, QString("22 33 44 55"));
        // The work number marked PREF holds, even though a plain work number, 99 99 99 99, comes
        // after it in the card.
        QCOMPARE(kari.TelefonBedrift, QString("23 00 00 00"));
        QCOMPARE(kari.Telefaks, QString("23 00 00 01"));
        QCOMPARE(kari.Email, QString("kari@x.no"));
        const EniroHit& company = hits.at(1);
        // The byte C5 is read as Å because the card names ISO-8859-1. With no given name, the
        // surname stands alone without a leading blank.
        QCOMPARE(company.Navn, QString("Hansen Ås"));
        QVERIFY(company.Adresse1.isEmpty() && company.Postnr.isEmpty() && company.Poststed.isEmpty());
        // Two cards have the indexes 0 and 1. An index on either side gives null rather than an
        // exception.
        QVERIFY(!search.GetVCard(-1));
        QVERIFY(!search.GetVCard(2));
    }

    void aReplyWithoutCardsGivesNoHits()
    {
        directory_.setReply("Ingen treff");
        TEniroSearch search(directory_.url(), "hemmelig", "kari");
        search.SearchByName("Ingen");
        QCOMPARE(search.Count(), 0);
        TfrmEniroSearchResult window;
        // With this off, an empty hit list makes Execute answer false, with nobody needed to close
        // a window.
        window.DisplayEvenOnNoMatch = false;
        QVERIFY(!window.Execute(EniroHit::FromDirectory(search)));
    }

    void aFailedRequestKeepsTheLastCards()
    {
        directory_.setReply(directoryCards);
        TEniroSearch search(directory_.url(), "hemmelig", "kari");
        search.SearchByName("Nordmann");
        directory_.setReply("", 500);
        QVERIFY_THROWS_EXCEPTION(Exception, search.SearchByName("Olsen"));
        try {
            // Asked a second time because the macro above swallows the exception, and its text is
            // needed here.
            search.SearchByName("Olsen");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QString("Telefonkatalogen svarte med feil (HTTP-status 500)"));
            QVERIFY(!e.message().contains("hemmelig"));
        }
        // Both cards from the Nordmann search are still there: a failed request does not clear the
        // earlier result.
        QCOMPARE(search.Count(), 2);
    }

    void theAccountGoesOnlyOverHttps_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://katalog.example.no/search" << true;
        // Plain http is accepted for the literal loopback address only. The name localhost is
        // refused even though it usually leads to the same machine.
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8080/search" << true;
        QTest::newRow("http to another host") << "http://katalog.example.no/search" << false;
        QTest::newRow("http to a name of this machine") << "http://localhost/search" << false;
        QTest::newRow("ftp") << "ftp://katalog.example.no/" << false;
        QTest::newRow("no address") << "" << false;
    }
    void theAccountGoesOnlyOverHttps()
    {
        QFETCH(QString, url);
        QTEST(TEniroSearch::AllowedAddress(url), "allowed");
    }

    void aRefusedAddressSendsNothing()
    {
        const int asked = int(directory_.targets().size());
        TEniroSearch search(QStringLiteral("http://localhost:%1/search").arg(directory_.port()), "hemmelig",
                            "kari");
        try {
            search.SearchByNumber("91234567");
            QFAIL("the address was not refused");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QString("Telefonkatalogen kan bare brukes over https. Sjekk adressen i "
                                          "innstillingen \"InTouch\"/\"URL\"."));
        }
        // Runs the event loop for a moment, so that a request already on its way would be recorded
        // before the count is compared.
        QTest::qWait(50);
        QCOMPARE(int(directory_.targets().size()), asked);
    }
};

LUMORA_TEST_MAIN(TestEniroSearch)
#include "tst_enirosearch.moc"
