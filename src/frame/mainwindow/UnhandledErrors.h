#pragma once

#include <exception>
#include <functional>
#include <QString>

class TLogger;

// An error that no screen handled: logged with the active window's class and shown in the error window,
// or, while the automatic settlement runs, only logged. The silent abort ends its step without a word.
class UnhandledErrors
{
public:
    using ShowErrorWindow = std::function<void(const QString& message)>;

    UnhandledErrors(TLogger& logger, std::function<bool()> reconciliationAutoMode,
                    ShowErrorWindow showErrorWindow);

    void ApplicationEvents1Exception(const std::exception& E, const QString& activeWindowClassName);

private:
    TLogger& logger_;
    std::function<bool()> reconciliationAutoMode_;
    ShowErrorWindow showErrorWindow_;
};
