#pragma once

#include "devices/readers/CardReaderWatcher.h"

#include <QHash>

// Readers a test lays cards on and takes them off, on the thread the test runs on.
class FakeCardReaderWatcher final : public CardReaderWatcher
{
public:
    void lay(const QString& reader, quint32 cardNumber)
    {
        cards_.insert(reader, cardNumber);
        Q_EMIT CardLaid(reader, cardNumber);
    }
    void take(const QString& reader)
    {
        cards_.remove(reader);
        Q_EMIT CardTaken(reader);
    }
    // A card swapped faster than the service tells: only a fresh read sees it.
    void swapUnannounced(const QString& reader, quint32 cardNumber) { cards_.insert(reader, cardNumber); }
    void report(const QString& reader, TSCCardState state) { Q_EMIT CardStateChanged(reader, state); }
    void cannotRead(const QString& reader, const QString& message) { Q_EMIT CardUnreadable(reader, message); }
    quint32 ReadUID(const QString& reader) override { return cards_.value(reader); }

private:
    QHash<QString, quint32> cards_;
};
