#pragma once

#include "frame/db/DataLink.h"
#include "frame/mainwindow/WorkerThreads.h"
#include "services/LumoraPosThread.h"

#include <QString>
#include <QVariant>

// What a sync thread asks the back office to do, seen from the till.
enum class TSyncAction
{
    saNone,
    saSendGavekortOgTilgodelapper,
    saHentGavekort,
    saHentTilgodelapp,
    saSendGavekort,
    saSendTilgodelapp
};

// One command to the back office through its database (the data link Lumora.UDL): one row in
// InternkundeKasseKommando for each internal customer of the shop's department, which the back office then
// carries out by sending the gift card or credit note the till asked for, or by fetching the till's new ones.
// The thread writes its one command and ends; it moves no card itself.
class TSyncThread final : public TLumoraPosThread
{
public:
    // lumoraUdl: the back office's data-link file; raises "Ikke fullført. Filen %s mangler" when it is not
    // there, before the thread joins the list.
    TSyncThread(TThreadList& AThreadList, const QString& lumoraUdl);

    // Set before Resume and not changed afterwards.
    db::DataLink POSConnectionString;
    db::DataLink BackOfficeConnectionString;

    TSyncAction SyncAction() const { return FSyncAction; }
    // Also prepares the command and empties the parameter; the caller sets the parameter afterwards.
    void SetSyncAction(TSyncAction action);
    // The one parameter of the command: a text, a number or a date and time; its name goes with the action.
    void SetParam(const QVariant& value) { FParam = value; }
    QString ParamName() const { return FParamName; }
    // The parameter as it is written: a text unchanged, a number in plain decimals, a date and time in the
    // till's regional form, nothing as empty text.
    QString ParamText() const;
    QString Command() const { return FCommand; }

    // The send after a sale (saSendGavekort or saSendTilgodelapp): asks the back office to fetch the till's
    // new gift cards or credit notes. Raises "Ikke fullført. Filen %s mangler" without the data-link file.
    static void StartSend(TThreadList& list, const ThreadDoneHandler& threadDone, const db::DataLink& shop,
                          const QString& lumoraUdl, TSyncAction action);

protected:
    void Execute() override;

private:
    TSyncThread(TThreadList& AThreadList, db::DataLink backOffice);

    TSyncAction FSyncAction = TSyncAction::saNone;
    QString FCommand;
    QString FParamName;
    QVariant FParam;
};
