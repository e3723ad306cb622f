/*
 * Checks how SMS templates are picked by code from two sources, a back office reply built in
 * memory and an SMSMAL table. Both paths take a pointer to the caller's code list and yield
 * SmsTemplate entries, which the tests compare mainly by id and order.
 */
#include "customers/SmsTemplates.h"
#include "frame/db/Connection.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"

#include <QTest>

namespace {

IapiSmsTemplateQueryResponse smsReply()
{
    auto reply = TapiSmsTemplateQueryResponse::Create();
    QList<IapiSmsTemplateDto> templates;
    // The ids run 3, 1, 2 so that the order of the reply can be told from an order by id.
    for (const auto& [id, code] : {std::pair{3, "SENT"}, std::pair{1, "READY"}, std::pair{2, "OTHER"}}) {
        auto dto = TapiSmsTemplateDto::Create();
        dto->Id = id;
        dto->Code = QString::fromLatin1(code);
        dto->Title = QStringLiteral("Mal ") + QString::number(id);
        dto->Text = QStringLiteral("Tekst ") + QString::number(id);
        templates << dto;
    }
    reply->SmsTemplates = templates;
    return reply;
}

QList<int> idsOf(const QList<SmsTemplate>& templates)
{
    QList<int> ids;
    for (const SmsTemplate& entry : templates)
        ids << entry.Id;
    return ids;
}

} // namespace

// The templates offered: only the caller's codes, from the back office's reply or its database.
class TestDbSmsTemplates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromTheReplyInItsOrder()
    {
        const QStringList codes{QStringLiteral("READY"), QStringLiteral("SENT")};
        // OTHER drops out and 3 stays ahead of 1, although READY comes first in the code list: the
        // list filters but does not sort.
        QCOMPARE(idsOf(SmsTemplates::FromReply(smsReply(), &codes)), QList<int>({3, 1}));
        // A null list means no codes at all, not every code.
        QVERIFY(SmsTemplates::FromReply(smsReply(), nullptr).isEmpty());
    }

    void fromTheDatabaseActiveByTitle()
    {
        TestDatabase database;
        db::Connection& c = database.connection();
        c.exec("CREATE TABLE SMSMAL (SMSM_ID INTEGER, SMSM_TITTEL VARCHAR(50), SMSM_TEKST VARCHAR(1024), "
               "SMSM_KODE VARCHAR(100), SMSM_AKTIV INTEGER)");
        // Row 3 falls out as inactive and row 4 by its code. The other two sort by title, "A
        // sendt" before "B klar", which gives ids 2, 1. Row 1 has blanks around its text and after
        // its code, and must match READY all the same.
        c.exec("INSERT INTO SMSMAL VALUES (1, 'B klar', ' Ordren er klar ', 'READY ', 1), "
               "(2, 'A sendt', 'Ordren er sendt', 'SENT', 1), (3, 'C gammel', 'x', 'READY', 0), "
               "(4, 'D annen', 'y', 'OTHER', 1)");
        const QStringList codes{QStringLiteral("READY"), QStringLiteral("SENT")};
        const QList<SmsTemplate> templates = SmsTemplates::FromDatabase(c, &codes);
        QCOMPARE(idsOf(templates), QList<int>({2, 1}));
        QCOMPARE(templates.last().Tekst, QStringLiteral("Ordren er klar"));
        QCOMPARE(templates.last().Kode, QStringLiteral("READY"));
        QVERIFY(SmsTemplates::FromDatabase(c, nullptr).isEmpty());
    }
};

LUMORA_TEST_MAIN(TestDbSmsTemplates)
#include "tst_db_smstemplates.moc"
