#pragma once

#include "devices/readers/CardReaderWatcher.h"
#include "devices/readers/SmartCardState.h"

#include <functional>
#include <map>
#include <memory>

class TSmartReader;

// The till's contactless readers on the smart-card service, as the Mifare window follows them.
class SmartReaderWatcher final : public CardReaderWatcher
{
    Q_OBJECT

public:
    // A reader that cannot be watched is left out, and why is told through showError.
    SmartReaderWatcher(const QStringList& readerNames, const std::function<void(const QString&)>& showError,
                       QObject* parent = nullptr);
    ~SmartReaderWatcher() override;

    quint32 ReadUID(const QString& reader) override;

private:
    struct Watched
    {
        std::unique_ptr<TSmartReader> reader;
        bool holdsCard = false;
    };
    void onCardState(const QString& name, TSCCardState state);

    std::map<QString, Watched> readers_;
};
