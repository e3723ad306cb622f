/*
 * Keeps one query's text, parameters and last result on a borrowed connection. Open, Refresh and
 * Close move it between closed and open, and FieldByName and Records raise while it is closed.
 */
#include "frame/data/MyQuery.h"

#include "frame/Exception.h"

namespace {
[[noreturn]] void raiseClosed()
{
    throw Exception(QStringLiteral("Spørringen er ikke åpnet"));
}
} // namespace

void TMyQuery::SetSQL(const QString& sql, const QVariantList& parameters)
{
    Close();
    sql_ = sql;
    parameters_ = parameters;
}

void TMyQuery::Clear()
{
    SetSQL(QString());
}

void TMyQuery::Open()
{
    Close();
    Refresh();
}

void TMyQuery::Refresh()
{
    if (sql_.trimmed().isEmpty())
        throw Exception(QStringLiteral("Spørringen mangler SQL-tekst"));
    // rows_ and active_ change only after the query returns, so a raise here keeps the former
    // rows.
    rows_ = connection_.query(sql_, parameters_);
    active_ = true;
}

void TMyQuery::Close()
{
    rows_ = db::Rows();
    active_ = false;
}

QVariant TMyQuery::FieldByName(const QString& name) const
{
    if (!active_)
        raiseClosed();
    return rows_.first(name);
}

const db::Rows& TMyQuery::Records() const
{
    if (!active_)
        raiseClosed();
    return rows_;
}
