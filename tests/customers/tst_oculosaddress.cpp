/*
 * Checks how the coupon service's addresses are built and which are accepted. Fill puts values
 * into the %s places of a template, while Checked takes the setting's name and its template,
 * optionally with values, and either returns the address or throws. The accepted rows expect the
 * address back unchanged, and the refused ones a message that names the setting.
 */
#include "customers/OculosAddress.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"

#include <QTest>

// The coupon service's addresses: the values go in encoded, and only https or loopback is taken.
class TestOculosAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesFillThePlaceholdersInTurn_data()
    {
        QTest::addColumn<QString>("addressTemplate");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("address");
        // Values are used from the left, so 12 fills the only place and the phone number is left
        // out.
        QTest::newRow("fewer placeholders than values")
            << "https://k.example/medlem/%s" << QStringList{"12", "4790000000"}
            << "https://k.example/medlem/12";
        QTest::newRow("two of two") << "https://k.example/m?avd=%s&tlf=%s" << QStringList{"12", "479"}
                                    << "https://k.example/m?avd=12&tlf=479";
        // A place with no value left becomes empty: C1 fills the first %s and the address ends in
        // the slash before the second.
        QTest::newRow("more placeholders than values")
            << "https://k.example/r/%s/%s" << QStringList{"C1"} << "https://k.example/r/C1/";
        QTest::newRow("none") << "https://k.example/m" << QStringList{"12"} << "https://k.example/m";
        // A value cannot add a query field, a path or another host.
        QTest::newRow("encoded") << "https://k.example/k?id=%s" << QStringList{"1&avd=9/../@evil.example"}
                                 << "https://k.example/k?id=1%26avd%3D9%2F..%2F%40evil.example";
    }
    void valuesFillThePlaceholdersInTurn()
    {
        QFETCH(QString, addressTemplate);
        QFETCH(QStringList, values);
        QFETCH(QString, address);
        // The comparison is on exact text, so it also fixes the encoding: & becomes %26, = becomes
        // %3D, / becomes %2F and @ becomes %40, while dots stay as they are.
        QCOMPARE(OculosAddress::Fill(addressTemplate, values), address);
    }

    void onlyHttpsOrLoopbackIsTaken_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("taken");
        QTest::newRow("https") << "https://kuponger.example/side" << true;
        QTest::newRow("loopback") << "http://127.0.0.1:8080/side" << true;
        QTest::newRow("loopback range") << "http://127.5.0.1/side" << true;
        QTest::newRow("localhost") << "http://localhost/side" << true;
        QTest::newRow("IPv6 loopback") << "http://[::1]:81/side" << true;
        QTest::newRow("http elsewhere") << "http://kuponger.example/side" << false;
        // A private network address is still another machine, so it needs https.
        QTest::newRow("http on the LAN") << "http://192.168.1.10/side" << false;
        QTest::newRow("a file") << "file:///etc/passwd" << false;
        QTest::newRow("no scheme") << "kuponger.example/side" << false;
    }
    void onlyHttpsOrLoopbackIsTaken()
    {
        QFETCH(QString, address);
        QFETCH(bool, taken);
        QString refusal;
        try {
            QCOMPARE(OculosAddress::Checked(QStringLiteral("RedeemURL"), address), address);
        } catch (const Exception& e) {
            refusal = e.message();
        }
        // An accepted address leaves refusal empty. If a bad address were returned instead of
        // thrown on, refusal would be empty as well and fail against this text.
        QCOMPARE(refusal, taken ? QString()
                                : QStringLiteral("Adressen RedeemURL i Oculos seksjonen av LumoraPOS.ini må "
                                                 "bruke https"));
    }

    void aBlankTemplateGivesNoAddress()
    {
        // A template of spaces counts as blank: the result is empty and nothing is thrown, even
        // though a value is supplied.
        QCOMPARE(OculosAddress::Checked(QStringLiteral("URL"), QStringLiteral("  "), {"12"}), QString());
    }
};

LUMORA_TEST_MAIN(TestOculosAddress)
#include "tst_oculosaddress.moc"
