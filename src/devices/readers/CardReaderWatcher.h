#pragma once

#include "devices/readers/SmartCardState.h"

#include <QObject>
#include <QString>

// The contactless readers of the till as the Mifare window follows them: a card laid on a reader and taken
// off again, and a fresh read of the card a reader holds. Events arrive on the main thread.
class CardReaderWatcher : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The number of the card on the reader; 0 when it holds none. Raises when the reader cannot be read.
    virtual quint32 ReadUID(const QString& reader) = 0;

Q_SIGNALS:
    void CardStateChanged(const QString& reader, TSCCardState state);
    void CardLaid(const QString& reader, quint32 cardNumber);
    void CardTaken(const QString& reader);
    // A card was laid on the reader but its number could not be read.
    void CardUnreadable(const QString& reader, const QString& message);
};
