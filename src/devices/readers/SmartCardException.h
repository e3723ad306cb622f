/*
 * Gives each kind of contactless reader failure its own type, so a caller can catch one kind or,
 * through ESmartCardException, all of them. Where a type takes a code, the code ends the message
 * and tells apart causes that share a text.
 */
#pragma once

#include "frame/Exception.h"

// What goes wrong with a contactless reader, each kind with the message the clerk is shown.
class ESmartCardException : public Exception
{
public:
    using Exception::Exception;
};

class ESmartCardEstablishContextException final : public ESmartCardException
{
public:
    ESmartCardEstablishContextException()
        : ESmartCardException(QStringLiteral("En feil oppsto under etablering av kontakt med kortleser"))
    {}
};

// TSmartReader's constructor throws this for whatever result keeps it from listing readers, not
// just for an empty list.
class ESmartCardNoReadersException final : public ESmartCardException
{
public:
    explicit ESmartCardNoReadersException(qint32 code)
        : ESmartCardException(QStringLiteral("Ingen kortlesere funnet: %1").arg(code))
    {}
};

// ReadUID also throws this when its reader is not attached.
class ESmartCardConnectException final : public ESmartCardException
{
public:
    explicit ESmartCardConnectException(qint32 code)
        : ESmartCardException(QStringLiteral("Kan ikke koble til kortleser: %1").arg(code))
    {}
};

class ESmartCardReadException final : public ESmartCardException
{
public:
    explicit ESmartCardReadException(qint32 code)
        : ESmartCardException(QStringLiteral("Kan ikke lese fra kortleser: %1").arg(code))
    {}
};

// The card's answer had no number in it.
class ESmartCardNoDataException final : public ESmartCardException
{
public:
    ESmartCardNoDataException()
        : ESmartCardException(QStringLiteral("Ingen data returnert"))
    {}
};
