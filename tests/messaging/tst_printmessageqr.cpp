/*
 * Builds the printout of a single message and reads the text of its pages back. SetDataset must
 * come before Build, which lays out the pages; the test then checks the heading fields on the
 * first page, and the first and last text on every page. A body of 120 numbered lines forces at
 * least one page break and shows whether a line is lost or repeated there.
 */
#include "messaging/PrintMessageQR.h"
#include "support/main/TestMain.h"

#include <QRegularExpression>
#include <QTest>

// "Utskrift av melding": one message on A4, its text running on over the pages it needs.
class TestPrintMessageQR : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aLongTextRunsOnWithTheHeadAndNumberOnEveryPage()
    {
        MessageRow message;
        message.To = QStringLiteral("Butikk 1");
        message.From = QStringLiteral("Hovedkontoret");
        message.Title = QStringLiteral("Varetelling");
        message.Sent = QDateTime(QDate(2026, 5, 4), QTime(9, 30));
        QStringList lines;
        for (int line = 1; line <= 120; ++line)
            lines << QStringLiteral("Linje %1").arg(line);
        message.Text = lines.join(QStringLiteral("\r\n"));
        TfrmPrintMessageQR layout;
        layout.SetDataset(message);
        const ReportDocument document = layout.Build();
        QCOMPARE(document.title(), QStringLiteral("Melding"));
        QVERIFY(document.pageCount() >= 2);
        const QStringList first = document.pageText(0);
        QCOMPARE(first.first(), QStringLiteral("Butikk 1"));
        QVERIFY(first.contains(QStringLiteral("Fra: | Hovedkontoret")));
        QVERIFY(first.contains(QStringLiteral("Sendt: | 04.05.2026 09:30")));
        QVERIFY(first.contains(QStringLiteral("Til: | Butikk 1")));
        QVERIFY(first.contains(QStringLiteral("Emne: | Varetelling")));
        QString all;
        for (int page = 0; page < document.pageCount(); ++page) {
            const QStringList text = document.pageText(page);
            QCOMPARE(text.first(), QStringLiteral("Butikk 1"));
            QCOMPARE(text.last(), QString::number(page + 1));
            // The line break after each page keeps its last text apart from the first text of the
            // next, so the anchored search below sees whole lines.
            all += text.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
        // The anchors with MultilineOption match whole lines only. Without them "Linje 1" would be
        // found 32 times, in 1, 10 to 19 and 100 to 120.
        for (const QString& line : lines)
            QCOMPARE(all.count(QRegularExpression(QStringLiteral("^%1$").arg(line),
                                                  QRegularExpression::MultilineOption)),
                     1);
    }
};

LUMORA_TEST_MAIN(TestPrintMessageQR)
#include "tst_printmessageqr.moc"
