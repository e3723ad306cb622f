#include "fiscal/ReceiptSignature.h"
#include "fiscal/SigningKey.h"
#include "frame/Exception.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The receipt signature: the standard SHA-1 RSA signature, checked by the openssl tool.
class TestReceiptSignature : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signatureVerifiesWithThePublicKey()
    {
        QTemporaryDir dir;
        const QString keyFile = dir.filePath("key.pem");
        SigningKey::GenerateKeyFile(keyFile);
        QCOMPARE(QFile::permissions(keyFile) & 0x0077, QFileDevice::Permissions());
        const QString text = QStringLiteral("0;2024-03-05;09:07:03;42;1234.50;987.60");
        const QByteArray pem = SigningKey::GetPrivateKeyText(keyFile);
        const QString signature = ReceiptSignature::Sign(text, pem);
        QCOMPARE(signature.size(), 172);
        QVERIFY(signature.endsWith("=") && !signature.endsWith("=="));
        QCOMPARE(ReceiptSignature::Sign(text, pem), signature);

        QFile textFile(dir.filePath("text")), signatureFile(dir.filePath("sig"));
        QVERIFY(textFile.open(QIODevice::WriteOnly) && signatureFile.open(QIODevice::WriteOnly));
        textFile.write(text.toUtf8());
        signatureFile.write(QByteArray::fromBase64(signature.toLatin1()));
        textFile.close();
        signatureFile.close();
        QProcess openssl;
        openssl.start("openssl", {"dgst", "-sha1", "-verify", keyFile + ".pub", "-signature",
                                  dir.filePath("sig"), dir.filePath("text")});
        QVERIFY(openssl.waitForFinished(HangGuardMs));
        QCOMPARE(openssl.readAllStandardOutput().trimmed(), QByteArray("Verified OK"));
    }

    void badKeysRaiseWithoutTheKey()
    {
        try {
            ReceiptSignature::Sign("x", "not a key");
            QFAIL("signed");
        } catch (const Exception& e) {
            QVERIFY(e.message().startsWith("Error reading private key, "));
        }
        QVERIFY_THROWS_EXCEPTION(Exception, SigningKey::GetPrivateKeyText("/nonexistent/key.pem"));
    }

    void theKeyFileIsCheckedAsTheSaveReadsIt_data()
    {
        QTest::addColumn<QString>("content"); // "-" for no file, "key" for a key made here
        QTest::addColumn<QString>("refusal");
        QTest::newRow("usable key") << "key"
                                    << "";
        QTest::newRow("no file") << "-"
                                 << "Finner ikke nøkkelfilen for signering av kvitteringer (";
        QTest::newRow("empty file") << ""
                                    << "Error reading private key, ";
        QTest::newRow("not a key") << "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"
                                   << "Error reading private key, ";
    }
    void theKeyFileIsCheckedAsTheSaveReadsIt()
    {
        QFETCH(QString, content);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString keyFile = dir.filePath("key.pem");
        if (content == "key") {
            SigningKey::GenerateKeyFile(keyFile);
        } else if (content != "-") {
            QFile file(keyFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toLatin1());
        }
        QString raised;
        try {
            SigningKey::CheckKeyFile(keyFile);
        } catch (const Exception& e) {
            raised = e.message();
        }
        QVERIFY2(refusal.isEmpty() ? raised.isEmpty() : raised.startsWith(refusal), qPrintable(raised));
        QVERIFY(!raised.contains("BEGIN"));
    }

    void timeAlwaysWithColons()
    {
        QCOMPARE(ReceiptSignature::SignedTime(QDateTime(QDate(2024, 3, 5), QTime(21, 7, 3))),
                 QStringLiteral("21:07:03"));
        QCOMPARE(ReceiptSignature::SignatureText("", QDateTime(QDate(2024, 1, 2), QTime(0, 0)), 1,
                                                 Money::parse("-12.5", QLocale::c()), Money()),
                 QStringLiteral("0;2024-01-02;00:00:00;1;-12.50;0.00"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestReceiptSignature)
#include "tst_receiptsignature.moc"
