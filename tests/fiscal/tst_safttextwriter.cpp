#include "fiscal/SaftElement.h"
#include "fiscal/SaftSchema.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"

#include <functional>
#include <QTest>
#include <QXmlStreamWriter>

namespace {

const QString TransactionPath = QStringLiteral("auditfile/company/location/cashregister/cashtransaction");

// A register holding one transaction, written as the export writes the file: the transaction either by
// the document's writer or appended as text onto what the writer fills.
QString registerWith(const SaftElement& transaction, bool asText)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeNamespace(SaftSchema::Namespace, SaftSchema::Prefix);
    for (const char* name : {"auditfile", "company", "location", "cashregister"})
        writer.writeStartElement(SaftSchema::Namespace, QString::fromLatin1(name));
    writer.writeTextElement(SaftSchema::Namespace, QStringLiteral("registerID"), QStringLiteral("12_3"));
    if (asText)
        transaction.appendText(text, 4);
    else
        transaction.write(writer);
    writer.writeEndDocument();
    return text;
}

} // namespace

// A streamed element's text is the one the document's writer gives it.
class TestSaftElement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textIsTheWritersLayout_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "Kaffe 1";
        QTest::newRow("empty") << "";
        QTest::newRow("escaped") << "<a & \"b\"> 'c'";
        QTest::newRow("line breaks and tab") << "en\nto\r\ntre\tfire";
        QTest::newRow("beyond latin") << QString::fromUtf8("blåbær € 😀");
    }
    void textIsTheWritersLayout()
    {
        QFETCH(QString, value);
        SaftElement transaction(TransactionPath);
        // Filled out of the schema's order, with an element that has no children.
        transaction.set(QStringLiteral("transID"), 7).set(QStringLiteral("nr"), 7);
        for (int line = 1; line <= 2; ++line)
            transaction.add(QStringLiteral("ctLine"))
                .set(QStringLiteral("lineID"), line)
                .set(QStringLiteral("nr"), line)
                .set(QStringLiteral("artID"), value);
        transaction.child(QStringLiteral("rounding"));
        transaction.set(QStringLiteral("signature"), value);
        QCOMPARE(registerWith(transaction, true), registerWith(transaction, false));
    }

    void characterNoDocumentHoldsIsRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("control character") << QStringLiteral("a\x01");
        QTest::newRow("vertical tab") << QStringLiteral("a\v");
        QTest::newRow("non-character") << QString(QChar(0xfffe));
    }
    void characterNoDocumentHoldsIsRefused()
    {
        QFETCH(QString, value);
        SaftElement transaction(TransactionPath);
        transaction.set(QStringLiteral("signature"), value);
        QString text;
        QVERIFY_THROWS_EXCEPTION(Exception, transaction.appendText(text, 4));
        QXmlStreamWriter writer(&text);
        transaction.write(writer);
        QVERIFY(writer.hasError());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSaftElement)
#include "tst_saftelement.moc"
