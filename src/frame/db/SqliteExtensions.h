#pragma once

#include <QStringView>

struct sqlite3;

namespace db {

// Gives an SQLite connection the text rules of the shop database: the collation NORWEGIAN_NOCASE
// (Unicode case folding, Norwegian order, trailing blanks ignored) and Unicode-aware LIKE, upper() and
// lower(). Returns false when SQLite refused one of them.
bool installSqliteTextRules(sqlite3* handle);

// The collation's comparison, also for tests: <0, 0 or >0.
int compareWithoutCase(QStringView left, QStringView right);

// LIKE with "%" and "_" (and an optional escape character) without regard to case.
bool likeWithoutCase(QStringView text, QStringView pattern, char32_t escape = 0);

} // namespace db
