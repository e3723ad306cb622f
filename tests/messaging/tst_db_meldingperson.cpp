/*
 * Runs the mail compose window, its recipient picker and the recipient register against the
 * database of a MailboxRig. The picker tests seed MELDINGPERSON directly, register a whenModal
 * handler and then click the button in the compose window; the handler works the modal picker
 * while that click is still in progress, and the recipient field is compared afterwards. The
 * register test starts from an empty table, works through the window's own controls and reads the
 * table back with SQL. Expected messages and questions must be given to the rig's prompter before
 * the click that raises them.
 */
#include "frame/db/Connection.h"
#include "MailboxRig.h"
#include "messaging/Melding.h"
#include "messaging/MeldingMottakerReg.h"
#include "messaging/MeldingPerson.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

void recipient(MailboxRig& rig, const QString& address, const QString& name, bool visible)
{
    // The visible flag is stored as 1 or 0 in MP_AKTIV, the column the register test later sees
    // its check box change.
    rig.database.connection().exec(
        QStringLiteral("INSERT INTO MELDINGPERSON (MP_EPOST, MP_NAVN, MP_STILLING, "
                       "MP_AKTIV) VALUES (?, ?, 'Butikksjef', ?)"),
        {address, name, visible ? 1 : 0});
}

QStringList addresses(const QTableWidget* grid)
{
    QStringList result;
    // Column 0 must hold an item in every row, because item() returns null for a cell that was
    // never filled.
    for (int row = 0; row < grid->rowCount(); ++row)
        result.append(grid->item(row, 0)->text());
    return result;
}

} // namespace

// Picking the recipients of a new mail among the visible ones of the register, and keeping the register.
class TestDbMeldingPerson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thePickerStartsEmptyAndACancelKeepsTheField()
    {
        MailboxRig rig;
        // Ola goes in before Kari, so the expected order Kari, Ola can only come from sorting and
        // not from the order of insertion.
        recipient(rig, QStringLiteral("ola@lumora.test"), QStringLiteral("Ola"), true);
        recipient(rig, QStringLiteral("kari@lumora.test"), QStringLiteral("Kari"), true);
        recipient(rig, QStringLiteral("skjult@lumora.test"), QStringLiteral("Anne"), false);
        TfrmMelding compose(rig.services());
        // The field already holds three addresses, yet the picker must open with nothing chosen
        // and must leave them alone when it is cancelled.
        const QString three = QStringLiteral("a@lumora.test;b@lumora.test;c@lumora.test");
        compose.cbSendTil->setEditText(three);
        QStringList offered;
        // No grid can have -1 rows, so the comparison with 0 fails if the handler never ran.
        int preselected = -1;
        // The grids are copied out here because the picker is closed by the time the click
        // returns.
        whenModal<TfrmMeldingPerson>([&](TfrmMeldingPerson* picker) {
            offered = addresses(picker->grdMulige);
            preselected = picker->grdValgte->rowCount();
            QVERIFY(!picker->btnOK->isEnabled());
            picker->reject();
        });
        QTest::mouseClick(compose.btnVelgMottakere, Qt::LeftButton);
        // Ordered by name; the hidden one is not offered.
        QCOMPARE(offered,
                 (QStringList{QStringLiteral("kari@lumora.test"), QStringLiteral("ola@lumora.test")}));
        QCOMPARE(preselected, 0);
        QCOMPARE(compose.Recipients(), three);
    }

    void theChosenRecipientsReplaceTheField()
    {
        MailboxRig rig;
        recipient(rig, QStringLiteral("ola@lumora.test"), QStringLiteral("Ola"), true);
        recipient(rig, QStringLiteral("kari@lumora.test"), QStringLiteral("Kari"), true);
        recipient(rig, QStringLiteral("per@lumora.test"), QStringLiteral("Per"), true);
        TfrmMelding compose(rig.services());
        compose.cbSendTil->setEditText(QStringLiteral("gammel@lumora.test"));
        whenModal<TfrmMeldingPerson>([&](TfrmMeldingPerson* picker) {
            // The offered rows are sorted by name: Kari 0, Ola 1, Per 2. Row 2 is therefore Per,
            // who is chosen first.
            picker->grdMulige->selectRow(2);
            QTest::mouseClick(picker->btnVelg, Qt::LeftButton);
            // Row 0 is Kari. The second click follows without a new selection and must take Ola,
            // so the grid has to keep a row selected after a move. The chosen grid then reads Per,
            // Kari, Ola.
            picker->grdMulige->selectRow(0);
            QTest::mouseClick(picker->btnVelg, Qt::LeftButton);
            QTest::mouseClick(picker->btnVelg, Qt::LeftButton);
            QCOMPARE(picker->grdMulige->rowCount(), 0);
            QVERIFY(!picker->btnVelg->isEnabled());
            // Row 1 of the chosen grid is Kari; taking her out leaves Per and Ola.
            picker->grdValgte->selectRow(1);
            QTest::mouseClick(picker->btnFjern, Qt::LeftButton);
            QTest::mouseClick(picker->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(compose.btnVelgMottakere, Qt::LeftButton);
        // The addresses are joined with semicolons in the order of choosing, not by name, and the
        // old address is gone because the choice replaces the field instead of adding to it.
        QCOMPARE(compose.Recipients(), QStringLiteral("per@lumora.test;ola@lumora.test"));
    }

    void theRegisterAddsChangesAndDeletesRecipients()
    {
        MailboxRig rig;
        TfrmMeldingMottakerReg reg(rig.services());
        reg.show();
        QVERIFY(reg.btnRegistrerNy->isEnabled());
        QVERIFY(!reg.btnEndre->isEnabled());
        QVERIFY(!reg.btnLagre->isEnabled());
        // Typing into an empty register starts a new recipient.
        QTest::keyClicks(reg.edtEpost, QStringLiteral("ola"));
        QVERIFY(reg.Editing());
        QTest::mouseClick(reg.btnAlfa, Qt::LeftButton);
        QTest::keyClicks(reg.edtEpost, QStringLiteral("lumora"));
        QTest::mouseClick(reg.btnPunktum, Qt::LeftButton);
        QTest::keyClicks(reg.edtEpost, QStringLiteral("test"));
        reg.edtNavn->setText(QStringLiteral("Ola Nordmann"));
        // A new recipient is visible unless the clerk says otherwise; the box is not touched here,
        // and the saved row must carry MP_AKTIV 1.
        QVERIFY(reg.chkSynlig->isChecked());
        QTest::mouseClick(reg.btnLagre, Qt::LeftButton);
        QVERIFY(!reg.Editing());
        const db::Rows saved = rig.database.connection().query(
            QStringLiteral("SELECT MP_EPOST, MP_NAVN, MP_AKTIV FROM MELDINGPERSON"));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.value(0, 0).toString(), QStringLiteral("ola@lumora.test"));
        QCOMPARE(saved.value(0, 1).toString(), QStringLiteral("Ola Nordmann"));
        QCOMPARE(saved.value(0, 2).toInt(), 1);

        // The same address again is refused.
        QTest::mouseClick(reg.btnRegistrerNy, Qt::LeftButton);
        reg.edtEpost->setText(QStringLiteral("ola@lumora.test"));
        rig.prompter.expectMessage(QStringLiteral("E-postadressen ola@lumora.test er registrert fra før"));
        QTest::mouseClick(reg.btnLagre, Qt::LeftButton);
        // The refused recipient is still being edited, so it is cancelled before btnEndre is used
        // on the stored one.
        QTest::mouseClick(reg.btnAvbryt, Qt::LeftButton);

        QTest::mouseClick(reg.btnEndre, Qt::LeftButton);
        reg.chkSynlig->setChecked(false);
        QTest::mouseClick(reg.btnLagre, Qt::LeftButton);
        // The table holds a single row at this point, so the query needs no WHERE clause.
        QCOMPARE(rig.database.connection()
                     .query(QStringLiteral("SELECT MP_AKTIV FROM MELDINGPERSON"))
                     .first("MP_AKTIV")
                     .toInt(),
                 0);

        // The second argument is the answer given to the question; with true the deletion goes
        // ahead and the table ends up empty.
        rig.prompter.expectQuestion(QStringLiteral("Vil du slette markert meldingsmottaker?"), true);
        QTest::mouseClick(reg.btnSlett, Qt::LeftButton);
        QCOMPARE(rig.count(QStringLiteral("MELDINGPERSON")), 0);
        // Asked last, once both the refusal and the delete question have had their chance to
        // appear.
        QCOMPARE(rig.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbMeldingPerson)
#include "tst_db_meldingperson.moc"
