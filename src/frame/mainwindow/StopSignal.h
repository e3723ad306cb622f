#pragma once

#include <functional>
#include <QObject>

class QSocketNotifier;

// The system's request to end the program (SIGTERM, SIGINT, SIGHUP), turned into a call on the main thread:
// the main window then closes as if the user closed it.
class StopSignal final : public QObject
{
    Q_OBJECT

public:
    explicit StopSignal(std::function<void()> onStop, QObject* parent = nullptr);
    ~StopSignal() override;

private:
    void readSignal();

    std::function<void()> onStop_;
    QSocketNotifier* notifier_ = nullptr;
};
