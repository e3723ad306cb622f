/*
 * Leaves one command for the back office as rows in its database, from a worker thread with its
 * own connections. SetSyncAction() picks the command and SetParam() its value; both must be called
 * in that order before Resume(). Execute() then looks up the shop's department and till number in
 * the till's database and writes the command to the back office's. StartSend() does the whole
 * preparation for the two sends.
 */
#include "services/SyncThread.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

// Read before the thread joins the list, so a missing or broken file leaves no entry behind.
db::DataLink backOfficeLink(const QString& lumoraUdl)
{
    if (!QFileInfo::exists(lumoraUdl))
        throw Exception(QStringLiteral("Ikke fullført. Filen %1 mangler")
                            .arg(QDir::toNativeSeparators(QFileInfo(lumoraUdl).absoluteFilePath())));
    return db::DataLink::read(lumoraUdl);
}

} // namespace

// The file is read while the argument is worked out, before the base class constructor receives
// the list.
TSyncThread::TSyncThread(TThreadList& AThreadList, const QString& lumoraUdl)
    : TSyncThread(AThreadList, backOfficeLink(lumoraUdl))
{}

TSyncThread::TSyncThread(TThreadList& AThreadList, db::DataLink backOffice)
    : TLumoraPosThread(AThreadList)
    , BackOfficeConnectionString(std::move(backOffice))
{}

void TSyncThread::SetSyncAction(TSyncAction action)
{
    FSyncAction = action;
    // The old value is dropped so that it cannot go out with a new command.
    FParam = QVariant();
    FParamName.clear();
    switch (action) {
    case TSyncAction::saNone:
    // With no parameter name, Execute() ends without writing a command.
    case TSyncAction::saSendGavekortOgTilgodelapper:
        return;
    case TSyncAction::saHentGavekort:
        // Commands are worded from the back office's side: what the till fetches, the back office
        // sends, and the reverse.
        FCommand = QStringLiteral("SEND_GAVEKORT");
        FParamName = QStringLiteral("GA_ID");
        return;
    case TSyncAction::saHentTilgodelapp:
        FCommand = QStringLiteral("SEND_TILGODELAPP");
        FParamName = QStringLiteral("TG_ID");
        return;
    case TSyncAction::saSendGavekort:
        FCommand = QStringLiteral("HENT_GAVEKORT");
        FParamName = QStringLiteral("GA_SYNKTIDSPUNKT");
        return;
    case TSyncAction::saSendTilgodelapp:
        // The back office knows the credit notes' parameter by the gift cards' name too.
        FCommand = QStringLiteral("HENT_TILGODELAPP");
        FParamName = QStringLiteral("GA_SYNKTIDSPUNKT");
        return;
    }
}

QString TSyncThread::ParamText() const
{
    // A parameter never set gives empty text, whereas the number 0 is a value and gives "0".
    if (FParam.isNull())
        return QString();
    if (FParam.metaType().id() == QMetaType::QDateTime)
        return QLocale().toString(FParam.toDateTime(), QLocale::ShortFormat);
    return FParam.toString();
}

void TSyncThread::Execute()
{
    FException = nullptr;
    try {
        db::Connection shop(POSConnectionString);
        const db::Rows settings =
            shop.query(QStringLiteral("SELECT in_avdnr, in_kassenr FROM innstillinger"));
        if (settings.isEmpty())
            throw Exception(QStringLiteral("Finner ikke innstillingene til kassen"));
        const QString department = settings.value(0, QStringLiteral("in_avdnr")).toString().trimmed();
        const QString till = settings.value(0, QStringLiteral("in_kassenr")).toString().trimmed();
        // The name serves only as a sign that there is a command; it is not written to the row.
        // The settings have been read by now, so missing ones raise for every action.
        if (FParamName.isEmpty())
            return;
        db::Connection backOffice(BackOfficeConnectionString);
        // The values follow the order of the question marks, with the department last, for the
        // WHERE. Till 3 sending new gift cards writes 3, HENT_GAVEKORT and 0 beside each ik_ku_id
        // of its department; a department with no match gets no row.
        backOffice.exec(
            QStringLiteral("INSERT INTO InternkundeKasseKommando (Ikkk_Ikk_Ik_Ku_ID, Ikkk_Ikk_Kassenummer, "
                           "Ikkk_Kommando, Ikkk_Id1) SELECT ik_ku_id, ?, ?, ? FROM internkunde "
                           "WHERE ik_avdelingsnummer = ?"),
            {till, FCommand, ParamText(), department});
    } catch (...) {
        // Catches everything, so that no exception leaves the thread's function.
        HandleException();
    }
}

void TSyncThread::StartSend(TThreadList& list, const ThreadDoneHandler& threadDone, const db::DataLink& shop,
                            const QString& lumoraUdl, TSyncAction action)
{
    // Raises here when the data-link file is missing, before any thread has been started.
    auto* thread = new TSyncThread(list, lumoraUdl);
    thread->SetDescription(action == TSyncAction::saSendGavekort
                               ? QStringLiteral("Send alle nye gavekort til HOST")
                               : QStringLiteral("Send alle nye tilgodelapper til HOST"));
    thread->POSConnectionString = shop;
    thread->SetOnTerminate(threadDone);
    // Has to come before SetParam(), since it empties the parameter.
    thread->SetSyncAction(action);
    // Every new one: the back office takes all that it has not seen.
    thread->SetParam(0);
    thread->Resume();
}
