#include "fiscal/SaftElement.h"
#include "fiscal/SaftSchema.h"
#include "fiscal/SaftTextWriter.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"

#include <functional>
#include <limits>
#include <QTest>
#include <QXmlStreamWriter>

namespace {

const QString TransactionPath = QStringLiteral("auditfile/company/location/cashregister/cashtransaction");

// A register holding one transaction, written as the export writes the file: the transaction either by
// the document's writer or appended as UTF-8 onto the file's bytes after what the writer wrote.
QByteArray registerWith(const std::function<void(QXmlStreamWriter&, QByteArray&)>& transaction)
{
    QString text;
    QByteArray bytes;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeNamespace(SaftSchema::Namespace, SaftSchema::Prefix);
    for (const char* name : {"auditfile", "company", "location", "cashregister"})
        writer.writeStartElement(SaftSchema::Namespace, QString::fromLatin1(name));
    writer.writeTextElement(SaftSchema::Namespace, QStringLiteral("registerID"), QStringLiteral("12_3"));
    bytes += text.toUtf8();
    text.clear();
    transaction(writer, bytes);
    writer.writeEndDocument();
    return bytes + text.toUtf8();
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
        const auto byWriter = [&value](QXmlStreamWriter& writer, QByteArray&) {
            SaftElement transaction(TransactionPath);
            transaction.set(QStringLiteral("nr"), 7).set(QStringLiteral("transID"), 7);
            for (int line = 1; line <= 2; ++line)
                transaction.add(QStringLiteral("ctLine"))
                    .set(QStringLiteral("nr"), line)
                    .set(QStringLiteral("lineID"), line)
                    .set(QStringLiteral("artID"), value);
            transaction.child(QStringLiteral("rounding"));
            transaction.set(QStringLiteral("signature"), value);
            transaction.set(QStringLiteral("transAmntIn"), QStringLiteral("-1234.50"));
            transaction.write(writer);
        };
        const auto asText = [&value](QXmlStreamWriter&, QByteArray& text) {
            SaftTextWriter out(text, 4);
            out.open("cashtransaction");
            out.number("nr", 7);
            out.plain("transID", "7");
            out.amount("transAmntIn", Money::fromDecimal(-123450, 2));
            for (const char* line : {"1", "2"}) {
                out.open("ctLine");
                out.plain("nr", line);
                out.plain("lineID", line);
                out.element("artID", value);
                out.close("ctLine");
            }
            out.empty("rounding");
            out.element("signature", value);
            out.close("cashtransaction");
        };
        QCOMPARE(registerWith(asText), registerWith(byWriter));
    }

    // A value the database gives as UTF-8 is written as the same value given as text.
    void utf8ValueIsWrittenAsItsText_data() { textIsTheWritersLayout_data(); }
    void utf8ValueIsWrittenAsItsText()
    {
        QFETCH(QString, value);
        QByteArray asText;
        QByteArray asUtf8;
        SaftTextWriter(asText, 4).element("signature", value);
        SaftTextWriter(asUtf8, 4).utf8Element("signature", value.toUtf8());
        QCOMPARE(asUtf8, asText);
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
        QByteArray bytes;
        SaftTextWriter out(bytes, 4);
        QVERIFY_THROWS_EXCEPTION(Exception, out.element("signature", value));
        QVERIFY_THROWS_EXCEPTION(Exception, out.utf8Element("signature", value.toUtf8()));
        SaftElement transaction(TransactionPath);
        transaction.set(QStringLiteral("signature"), value);
        QString text;
        QXmlStreamWriter writer(&text);
        transaction.write(writer);
        QVERIFY(writer.hasError());
    }

    // Amounts and numbers are written as the export's formatting of money and whole numbers writes them.
    void numbersAreTheFormattersText_data()
    {
        QTest::addColumn<qint64>("micros");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("rounds to zero from below") << qint64(-4999);
        QTest::newRow("half a cent below zero") << qint64(-5000);
        QTest::newRow("half a cent") << qint64(5000);
        QTest::newRow("whole units") << qint64(1085000000);
        QTest::newRow("negative with decimals") << qint64(-400000);
        QTest::newRow("largest amount") << std::numeric_limits<qint64>::max() - 10000;
        QTest::newRow("smallest amount") << std::numeric_limits<qint64>::min() + 10000;
    }
    void numbersAreTheFormattersText()
    {
        QFETCH(qint64, micros);
        const Money amount = Money::fromMicros(micros);
        QByteArray bytes;
        SaftTextWriter out(bytes, 0);
        out.amount("a", amount);
        out.number("n", micros);
        QCOMPARE(QString::fromUtf8(bytes), QStringLiteral("\n<n1:a>%1</n1:a>\n<n1:n>%2</n1:n>")
                                               .arg(amount.toPlainString(2), QString::number(micros)));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSaftTextWriter)
#include "tst_safttextwriter.moc"
