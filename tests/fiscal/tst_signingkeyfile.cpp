#include "fiscal/ReceiptSignature.h"
#include "fiscal/SigningKey.h"
#include "fiscal/SigningKeyFile.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The signing key file as the save reads it for receipt after receipt.
class TestSigningKeyFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aChangedKeyFileSignsTheNextReceipt_data()
    {
        QTest::addColumn<bool>("renamedOver");
        QTest::newRow("written over in place") << false;
        QTest::newRow("another file renamed over it") << true;
    }
    void aChangedKeyFileSignsTheNextReceipt()
    {
        QFETCH(bool, renamedOver);
        QTemporaryDir folder;
        const QString keyFile = folder.filePath(QStringLiteral("key.pem"));
        SigningKey::GenerateKeyFile(keyFile);
        const QByteArray first = SigningKey::GetPrivateKeyText(keyFile);
        SigningKeyFile signer(keyFile);
        const QString text = QStringLiteral("0;2026-03-05;14:30:00;1;100.00;80.00");
        QCOMPARE(signer.sign(text), ReceiptSignature::Sign(text, first));
        QCOMPARE(signer.sign(text), ReceiptSignature::Sign(text, first));

        // Two keys' files may be of one length, so the file's time or identity must tell them apart.
        const QString newKey = folder.filePath(QStringLiteral("new.pem"));
        SigningKey::GenerateKeyFile(newKey);
        const QByteArray second = SigningKey::GetPrivateKeyText(newKey);
        if (renamedOver) {
            QVERIFY(std::rename(qPrintable(newKey), qPrintable(keyFile)) == 0);
        } else {
            QFile file(keyFile);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(second);
        }
        QCOMPARE(signer.sign(text), ReceiptSignature::Sign(text, second));
    }

    void aKeyFileGoneOrBrokenRaisesWithoutTheKey_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: the file is removed
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("removed") << QByteArray() << QStringLiteral("Finner ikke nøkkelfilen for signering");
        QTest::newRow("broken") << QByteArray(
                                       "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n")
                                << QStringLiteral("Error reading private key, ");
    }
    void aKeyFileGoneOrBrokenRaisesWithoutTheKey()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, messageStart);
        QTemporaryDir folder;
        const QString keyFile = folder.filePath(QStringLiteral("key.pem"));
        SigningKey::GenerateKeyFile(keyFile);
        const QByteArray key = SigningKey::GetPrivateKeyText(keyFile);
        SigningKeyFile signer(keyFile);
        signer.sign(QStringLiteral("0"));
        QVERIFY(QFile::remove(keyFile));
        if (!contents.isEmpty()) {
            QFile file(keyFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                signer.sign(QStringLiteral("0"));
                QFAIL("signed without a usable key file");
            } catch (const Exception& error) {
                QVERIFY2(error.message().startsWith(messageStart), qPrintable(error.message()));
                QVERIFY(!error.message().contains(QString::fromLatin1(key.mid(40, 20))));
            }
        }
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSigningKeyFile)
#include "tst_signingkeyfile.moc"
