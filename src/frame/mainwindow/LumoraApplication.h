#pragma once

#include <exception>
#include <functional>
#include <QApplication>

// The application object of the till: an error that escapes an event handler reaches the handler given
// here instead of ending the program.
class LumoraApplication final : public QApplication
{
    Q_OBJECT

public:
    using ErrorHandler = std::function<void(const std::exception& error, QObject* receiver)>;

    LumoraApplication(int& argc, char** argv);

    void SetErrorHandler(ErrorHandler handler) { handler_ = std::move(handler); }

    bool notify(QObject* receiver, QEvent* event) override;

    // The class name of the active window, empty when none is active.
    static QString ActiveWindowClassName();

private:
    ErrorHandler handler_;
};
