#pragma once

#include <optional>
#include <QString>
#include <QStringList>

// The values of a Global Blue reply at paths of the form "//Message/ChequeResponse/DocID": the first
// element of the first name anywhere in the reply, then child by child. None when the text is not XML or
// a path finds nothing.
std::optional<QStringList> ReadResponseValues(const QString& reply, const QStringList& paths);
