/*
 * Forwards the open state and the opening to the wrapped connection.
 */
#include "frame/ui/Connectable.h"

#include "frame/db/Connection.h"

bool ConnectionConnectable::isOpen() const
{
    return connection_.isOpen();
}

void ConnectionConnectable::open()
{
    connection_.open();
}
