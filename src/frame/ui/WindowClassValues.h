#pragma once

#include <QString>

class Registry;

// Layout values a window class keeps per user, under "\Software\Stravik\LumoraPos\Classes\" and the
// class name.
class WindowClassValues
{
public:
    // The registry of the user running the till unless another is given.
    explicit WindowClassValues(const QString& className, Registry* registry = nullptr);

    // The default for a value that is missing or not an integer.
    int readInteger(const QString& name, int defaultValue) const;
    // The default for a value that is missing.
    QString readString(const QString& name, const QString& defaultValue = QString()) const;

    // The registry windows read when they are not handed one; tests point it at a file of their own.
    static void setDefaultRegistry(Registry* registry);

private:
    bool openKey() const;

    QString key_;
    Registry* registry_;
};
