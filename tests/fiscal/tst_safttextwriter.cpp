#include "fiscal/SaftElement.h"
#include "fiscal/SaftSchema.h"
#include "fiscal/SaftTextWriter.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"

#include <functional>
#include <QTest>
#include <QXmlStreamWriter>

namespace {

const QString TransactionPath = QStringLiteral("auditfile/company/location/cashregister/cashtransaction");

// A register holding one transaction, written as the export writes the file: the transaction either by
// the document's writer or appended as text onto what the writer fills.
QString registerWith(const std::function<void(QXmlStreamWriter&, QString&)>& transaction)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeNamespace(SaftSchema::Namespace, SaftSchema::Prefix);
    for (const char* name : {"auditfile", "company", "location", "cashregister"})
        writer.writeStartElement(SaftSchema::Namespace, QString::fromLatin1(name));
    writer.writeTextElement(SaftSchema::Namespace, QStringLiteral("registerID"), QStringLiteral("12_3"));
    transaction(writer, text);
    writer.writeEndDocument();
    return text;
}

} // namespace

// Streamed elements' text is the one the document's writer gives them.
class TestSaftTextWriter : public QObject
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
        // Two lines, an element that has no children and a value of each kind.
        const auto byWriter = [&value](QXmlStreamWriter& writer, QString&) {
            SaftElement transaction(TransactionPath);
            transaction.set(QStringLiteral("nr"), 7).set(QStringLiteral("transID"), 7);
            for (int line = 1; line <= 2; ++line)
                transaction.add(QStringLiteral("ctLine"))
                    .set(QStringLiteral("nr"), line)
                    .set(QStringLiteral("lineID"), line)
                    .set(QStringLiteral("artID"), value);
            transaction.child(QStringLiteral("rounding"));
            transaction.set(QStringLiteral("signature"), value);
            transaction.write(writer);
        };
        const auto asText = [&value](QXmlStreamWriter&, QString& text) {
            SaftTextWriter out(text, 4);
            out.open(QStringLiteral("cashtransaction"));
            out.element(QStringLiteral("nr"), QStringLiteral("7"));
            out.element(QStringLiteral("transID"), QStringLiteral("7"));
            for (const char* line : {"1", "2"}) {
                out.open(QStringLiteral("ctLine"));
                out.element(QStringLiteral("nr"), QString::fromLatin1(line));
                out.element(QStringLiteral("lineID"), QString::fromLatin1(line));
                out.element(QStringLiteral("artID"), value);
                out.close(QStringLiteral("ctLine"));
            }
            out.empty(QStringLiteral("rounding"));
            out.element(QStringLiteral("signature"), value);
            out.close(QStringLiteral("cashtransaction"));
        };
        QCOMPARE(registerWith(asText), registerWith(byWriter));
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
        QString text;
        SaftTextWriter out(text, 4);
        QVERIFY_THROWS_EXCEPTION(Exception, out.element(QStringLiteral("signature"), value));
        SaftElement transaction(TransactionPath);
        transaction.set(QStringLiteral("signature"), value);
        QXmlStreamWriter writer(&text);
        transaction.write(writer);
        QVERIFY(writer.hasError());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSaftTextWriter)
#include "tst_safttextwriter.moc"
