#include "frame/fiscalsetup/CertificationHelper.h"
#include "frame/fiscalsetup/SystemInformasjonDlg.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace {

QString labelText(QWidget* window, const char* name)
{
    auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

} // namespace

class TestSystemInformasjon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void swedishGroupOnlyUnderSwedishRules_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("visible");
        QTest::newRow("Sweden") << int(TCertificationType::certSweden) << true;
        QTest::newRow("Norway") << int(TCertificationType::certNorway) << false;
        QTest::newRow("Finland") << int(TCertificationType::certFinland) << false;
        QTest::newRow("none") << int(TCertificationType::certNone) << false;
    }
    void swedishGroupOnlyUnderSwedishRules()
    {
        QFETCH(int, type);
        QFETCH(bool, visible);
        TCertification certification;
        certification.fCertificationType = TCertificationType(type);
        TCertificationHelper helper;
        helper.fCertification = &certification;
        helper.fTaxSwedenPosId = QStringLiteral("KASSA-7");

        bool seen = false;
        bool groupVisible = !visible;
        QString caption, version, posId, unitId;
        TfrmSystemInformasjonDlg dialog;
        ModalDriver::onNextModal([&](QWidget* window) {
            seen = true;
            caption = window->windowTitle();
            groupVisible = window->findChild<QGroupBox*>(QStringLiteral("grpSkatteverket"))->isVisible();
            version = labelText(window, "lblLumoraPOSversionValue");
            posId = labelText(window, "lblTillverkningsnummerValue");
            unitId = labelText(window, "lblKontrollenhetValue");
            ModalDriver::click(window, "btnLukk");
        });
        dialog.Execute(helper, QStringLiteral("1.0.284.0"));

        QVERIFY(seen);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(caption, QStringLiteral("Systeminformasjon"));
        QCOMPARE(groupVisible, visible);
        QCOMPARE(version, QStringLiteral("1.0.284.0"));
        QCOMPARE(posId, visible ? QStringLiteral("KASSA-7") : QStringLiteral("Ukjent"));
        QCOMPARE(unitId, QStringLiteral("Ukjent"));
    }

    void helpButtonShowsTheWindowsHelpText()
    {
        TCertificationHelper helper;
        QString helpTitle;
        TfrmSystemInformasjonDlg dialog;
        ModalDriver::onNextModal([&](QWidget* window) {
            ModalDriver::onNextModal([&](QWidget* help) {
                helpTitle = labelText(help, "pnlTitle");
                ModalDriver::click(help, "OKBtn");
            });
            ModalDriver::click(window, "btnHjelp");
            ModalDriver::click(window, "btnLukk");
        });
        dialog.Execute(helper, QStringLiteral("1.0.284.0"));
        QCOMPARE(helpTitle, QStringLiteral("Systeminformasjon"));
    }
};

LUMORA_TEST_MAIN(TestSystemInformasjon)
#include "tst_systeminformasjon.moc"
