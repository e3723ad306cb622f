#include "frame/data/TerminationRequest.h"

#include <QCoreApplication>
#include <QMetaObject>

void RequestApplicationTermination()
{
    // Queued, so that a request made before the event loop starts still ends it.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
}
