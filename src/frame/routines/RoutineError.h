#pragma once

#include "frame/db/Connection.h"

namespace routines {

// A refusal of one of the database's rules, with the error number the rule raises it under. It is a
// database error to its callers, like any other refused statement.
class RoutineError : public db::DatabaseError
{
public:
    RoutineError(int number, const QString& message)
        : db::DatabaseError(message)
        , number_(number)
    {}

    int number() const { return number_; }

private:
    int number_;
};

} // namespace routines
