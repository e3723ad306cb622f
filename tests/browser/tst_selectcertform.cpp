/*
 * Checks the certificate chooser from two sides: the text of a line, and the row the dialog
 * answers with. The first test issues a certificate from an authority in a temporary folder and
 * builds the expected line from the expiry date read back from it. The second runs the dialog
 * modally, with ModalDriver choosing and clicking while exec() waits.
 */
#include "browser/SelectCertForm.h"
#include "peers/backoffice/TestCertificateAuthority.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"

#include <QDate>
#include <QListWidget>
#include <QPushButton>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

class TestSelectCertForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aLineNamesTheSubjectAndItsLastDay()
    {
        QTemporaryDir folder;
        TestCertificateAuthority authority(folder.path());
        QVERIFY2(authority.create() &&
                     authority.issue(QStringLiteral("kasse-7"), QStringLiteral("DNS:kasse-7")),
                 qPrintable(authority.error()));
        const QList<QSslCertificate> issued = QSslCertificate::fromPath(authority.certificateFile("kasse-7"));
        QCOMPARE(issued.size(), 1);
        // The authority's certificates are valid for two days.
        const QDate lastDay = issued.first().expiryDate().toLocalTime().date();
        // The expiry is converted to local time, so the last day may fall on either side of two
        // days from today; one to three days ahead is accepted.
        QVERIFY(lastDay >= QDate::currentDate().addDays(1) && lastDay <= QDate::currentDate().addDays(3));
        QCOMPARE(TSelectCertForm::Line(issued.first()),
                 QStringLiteral("kasse-7 - Valid until : ") + lastDay.toString(QStringLiteral("dd.MM.yyyy")));
    }

    // "Select" answers the line chosen and is usable only once one is; "Cancel" answers none.
    void theAnswerIsTheLineChosen_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("expected");
        QTest::newRow("second line") << 1 << QStringLiteral("SelectBtn") << 1;
        QTest::newRow("first line") << 0 << QStringLiteral("SelectBtn") << 0;
        // Row 1 is still chosen when Cancel is clicked, so -1 shows that the choice does not leak
        // into the answer.
        QTest::newRow("cancelled after a choice") << 1 << QStringLiteral("CancelBtn") << -1;
    }
    void theAnswerIsTheLineChosen()
    {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(int, expected);
        TSelectCertForm form;
        form.Certificates = {QStringLiteral("a - Valid until : 01.01.2030"),
                             QStringLiteral("b - Valid until : 02.01.2030")};
        bool selectWasOff = false;
        // Must be registered before exec(), which does not return until the dialog closes.
        ModalDriver::onNextModal([&](QWidget* shown) {
            auto* select = shown->findChild<QPushButton*>(QStringLiteral("SelectBtn"));
            // Read before a row is set, since the choice enables the button.
            selectWasOff = !select->isEnabled();
            shown->findChild<QListWidget*>(QStringLiteral("CertificatesLb"))->setCurrentRow(row);
            ModalDriver::click(shown, button.toLatin1().constData());
        });
        form.exec();
        QVERIFY(selectWasOff);
        QCOMPARE(form.Selected(), expected);
    }
};

LUMORA_TEST_MAIN(TestSelectCertForm)
#include "tst_selectcertform.moc"
