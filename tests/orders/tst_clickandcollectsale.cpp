#include "documents/PrintJob.h"
#include "orders/ClickAndCollectSale.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "support/main/TestMain.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Order 801 of the fixture with three lines of 100,00 each incl. VAT, ordered 1, 2 and 0,5.
QString threeLineOrder()
{
    QFile file(TestEnvironment::sourceDir() +
               QStringLiteral("/tests/fixtures/orders/ClickAndCollectOrderQuery.json"));
    // The empty text is returned without a failure here; it shows later, when the search does not
    // give the one order.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject reply = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject order = reply.value("orders").toArray().first().toObject();
    // The fixture's first line serves as the pattern, so the copies keep its price and other
    // members and differ only in id, item number and count.
    const QJsonObject line = order.value("orderLines").toArray().first().toObject();
    QJsonArray lines;
    int id = 8011;
    for (const double count : {1.0, 2.0, 0.5}) {
        QJsonObject copy = line;
        copy.insert("id", id);
        copy.insert("itemId", QString::number(id));
        copy.insert("orderCount", count);
        lines.append(copy);
        ++id;
    }
    // Qt's JSON values are copies: the changed lines reach the reply only by being put back into
    // the order, and the order into the reply.
    order.insert("orderLines", lines);
    reply.insert("orders", QJsonArray{order});
    return QString::fromUtf8(QJsonDocument(reply).toJson());
}

} // namespace

// The pick list of a click-and-collect order, under the shop's receipt-printer template.
class TestClickAndCollectSale : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer peer_;
    QTemporaryDir folder_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(peer_.start("12_3", "hemmelig"));
        QVERIFY(folder_.isValid());
    }

    void thePickListStandsUnderTheTemplatesHeader_data()
    {
        QTest::addColumn<QByteArray>("templateText"); // empty: no template file
        QTest::addColumn<QStringList>("opening");
        QTest::newRow("header and footer") << QByteArray("[REPORTHEADER]\nVelkommen til oss\nÅpent 10-18\n"
                                                         "[REPORTFOOTER]\nTakk for handelen\n")
                                           << QStringList{"Velkommen til oss", "Åpent 10-18", "Butikken AS"};
        QTest::newRow("no template") << QByteArray() << QStringList{"Butikken AS", ""};
    }
    void thePickListStandsUnderTheTemplatesHeader()
    {
        QFETCH(QByteArray, templateText);
        QFETCH(QStringList, opening);
        const QString templateFile = folder_.filePath(QStringLiteral("PickList.txt"));
        // The row before may have left its template here, and the row without one would then find
        // it.
        QFile::remove(templateFile);
        if (!templateText.isEmpty()) {
            QFile file(templateFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file starts with a UTF-8 byte order mark, which must not turn up in the first
            // line printed.
            file.write("\xEF\xBB\xBF" + templateText);
        }
        QVERIFY(peer_.reset());
        QVERIFY(peer_.setReply(QJsonObject{{"route", "ProductOrder/Query"}, {"body", threeLineOrder()}}));
        TapiClientSettings api;
        api.BaseUrl = peer_.baseUrl();
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        ClickAndCollectSale rules(api, QStringLiteral("12"),
                                  QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        rules.Search(std::nullopt);
        QCOMPARE(rules.memOrdreListe().size(), 1);

        const QStringList lines =
            rules
                .PickList(rules.memOrdreListe().first(), QStringLiteral(" Butikken AS "),
                          QStringLiteral("04.03.2026 10:00"), templateFile)
                .lines();
        QCOMPARE(lines.mid(0, opening.size()), opening);
        QVERIFY(lines.contains(QStringLiteral("     PLUKKLISTE CLICK & COLLECT")));
        // Half a piece at 100,00 gives 50,00; the three lines give 100 + 200 + 50 = 350,00 for 3,5
        // pieces.
        QVERIFY(lines.contains(QStringLiteral("    0,50 Regnjakke                  50,00")));
        // The total of 1, 2 and 0,5 and of their sums.
        QVERIFY(lines.contains(QStringLiteral("    3,50                           350,00")));
        QVERIFY(!lines.contains(QStringLiteral("Takk for handelen")));
    }
};

LUMORA_TEST_MAIN(TestClickAndCollectSale)
#include "tst_clickandcollectsale.moc"
