#pragma once

#include <QString>
#include <QVector>

// A reason a clerk gives for an action (a cancelled sale, a new price, a return ...).
struct Reason
{
    int id = 0;
    QString name;
};

// Where a reason picker finds the name of the reason type and the reasons to offer. Both raise an
// Exception when they cannot be read.
class ReasonSource
{
public:
    virtual ~ReasonSource() = default;
    // The name of the kind of reason ("Oppgi årsak til <name>").
    virtual QString typeName(int reasonType) = 0;
    virtual QVector<Reason> reasons(int reasonType) = 0;
};

// The back office's reasons (controller PosReason): active reasons of the given types, waiting at most
// the time-out while the till's windows stay responsive. Raises an Exception when the back office does
// not answer.
class PosReasonService
{
public:
    virtual ~PosReasonService() = default;
    virtual QVector<Reason> activeReasons(const QList<int>& posReasonTypeIds, int timeoutMs) = 0;
};
