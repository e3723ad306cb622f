/*
 * Builds one smart-card reader object per name and passes its signals on as the watcher's own,
 * tagged with that name. The state signal also keeps a flag per reader telling whether a card is
 * present. That flag decides when a card's removal is announced and whether ReadUID touches the
 * reader at all.
 */
#include "devices/readers/SmartReaderWatcher.h"

#include "devices/readers/SmartCardException.h"
#include "devices/readers/SmartReader.h"

SmartReaderWatcher::SmartReaderWatcher(const QStringList& readerNames,
                                       const std::function<void(const QString&)>& showError, QObject* parent)
    : CardReaderWatcher(parent)
{
    for (const QString& name : readerNames) {
        try {
            auto reader = std::make_unique<TSmartReader>(name);
            connect(reader.get(), &TSmartReader::OnSCCardState, this,
                    [this, name](TSCCardState state) { onCardState(name, state); });
            connect(reader.get(), &TSmartReader::OnSCCardNumber, this,
                    [this, name](quint32 number) { Q_EMIT CardLaid(name, number); });
            connect(reader.get(), &TSmartReader::OnSCCardUnreadable, this,
                    [this, name](const QString& message) { Q_EMIT CardUnreadable(name, message); });
            // The entry is made only after the constructor succeeded, so a reader that threw has
            // none and ReadUID answers 0 for it.
            readers_[name].reader = std::move(reader);
        } catch (const ESmartCardException& e) {
            showError(e.message());
        }
    }
}

SmartReaderWatcher::~SmartReaderWatcher() = default;

quint32 SmartReaderWatcher::ReadUID(const QString& reader)
{
    const auto watched = readers_.find(reader);
    if (watched == readers_.end() || !watched->second.holdsCard)
        return 0;
    watched->second.reader->Reconnect();
    return watched->second.reader->ReadUID(false);
}

void SmartReaderWatcher::onCardState(const QString& name, TSCCardState state)
{
    Q_EMIT CardStateChanged(name, state);
    Watched& watched = readers_[name];
    const bool held = watched.holdsCard;
    watched.holdsCard = state == TSCCardState::sccsAvailable || state == TSCCardState::sccsShared ||
                        state == TSCCardState::sccsExclusive;
    // Only the step from held to not held counts: Available to Shared keeps the flag true and
    // emits nothing, while Shared to a state outside the three emits CardTaken once.
    if (held && !watched.holdsCard)
        Q_EMIT CardTaken(name);
}

#include "moc_SmartReaderWatcher.cpp"
