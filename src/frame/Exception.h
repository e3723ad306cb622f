#pragma once

#include <exception>
#include <QString>

// The error every rule raises with a user-readable text; callers show message() as it stands.
class Exception : public std::exception
{
public:
    explicit Exception(QString message)
        : message_(std::move(message))
        , utf8_(message_.toUtf8())
    {}

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A text that should have been a number, a date or a time and is not.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// A fault of the program rather than of anything the clerk did, such as a row asked of a dataset that has
// none: its text is for the log, not for the clerk.
class EProgramFault : public Exception
{
public:
    using Exception::Exception;
};

// The silent abort: ends a step whose failure has already been shown; nothing shows it again.
class EAbort : public Exception
{
public:
    EAbort()
        : Exception(QStringLiteral("Operation aborted"))
    {}
};
