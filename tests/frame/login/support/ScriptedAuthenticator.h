#pragma once

#include "frame/Exception.h"
#include "frame/login/UserAuthenticator.h"

#include <functional>
#include <QList>
#include <QStringList>

// A back office that knows a few users and records every question. A user whose password is "!fail" makes
// the request itself fail.
class ScriptedAuthenticator final : public IUserAuthenticator
{
public:
    struct User
    {
        QString username;
        QString password;
        QString employeeId;
    };

    void addUser(const QString& username, const QString& password, const QString& employeeId)
    {
        users.append({username, password, employeeId});
    }

    AuthenticateUserResult AuthenticateUser(const QString& Username, const QString& Password) override
    {
        asked.append(Username);
        if (whileAsking)
            whileAsking();
        if (Password == QStringLiteral("!fail"))
            throw Exception(QStringLiteral("Tidsavbrudd"));
        for (const User& user : users) {
            if (user.username == Username && user.password == Password)
                return {true, user.employeeId, QStringLiteral("token-%1-%2").arg(Username).arg(++issued), {}};
        }
        return {false, {}, {}, refusalText};
    }

    QList<User> users;
    QStringList asked;
    QString refusalText = QStringLiteral("Feil brukernavn eller passord");
    int issued = 0;
    // Runs while the back office is being asked (the wait dialog's event loop).
    std::function<void()> whileAsking;
};
