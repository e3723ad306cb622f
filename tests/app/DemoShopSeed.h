/*
 * Fills a database by running the demo SQL script statement by statement, aborting the process if
 * the script cannot be opened.
 */
#pragma once

#include "frame/db/Connection.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

// The demo shop's rows, as the demo tool lays them out.
inline void seedDemoShop(db::Connection& connection)
{
    QFile seed(qEnvironmentVariable("LUMORA_SOURCE_DIR") + QStringLiteral("/resources/demo/DemoShop.sql"));
    if (!seed.open(QIODevice::ReadOnly))
        qFatal("The demo shop cannot be read");
    QString text = QString::fromUtf8(seed.readAll());
    // Comment lines go first, since one ending in a semicolon would otherwise be taken for the end
    // of a statement.
    text.remove(QRegularExpression(QStringLiteral("^--[^\n]*\n"), QRegularExpression::MultilineOption));
    for (const QString& statement : text.split(QRegularExpression(QStringLiteral(";\\s*\n"))))
        if (!statement.trimmed().isEmpty())
            connection.exec(statement.trimmed());
}
