/*
 * Carries a worker from start to disposal and brings its errors to the main thread. Execute runs
 * on the worker's thread; HandleException stores the error and its text in members, blocks while
 * DoHandleException reads them, then clears them.
 */
#include "services/LumoraPosThread.h"

#include "frame/Exception.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

TLumoraPosThread::TLumoraPosThread(TThreadList& AThreadList)
{
    ID = AThreadList.Add(this);
    // The end of the body reaches the main thread, where this object lives.
    connect(this, &QThread::finished, this, &TLumoraPosThread::threadDone, Qt::QueuedConnection);
}

TLumoraPosThread::~TLumoraPosThread()
{
    // Destroying a QThread that still runs ends the program, so the destructor waits for it.
    wait();
}

bool TLumoraPosThread::Suspended() const
{
    // True only before the first start, so Resume does not run a finished worker again.
    return !isRunning() && !isFinished();
}

void TLumoraPosThread::Resume()
{
    if (Suspended())
        start(QThread::LowPriority);
}

void TLumoraPosThread::run()
{
    Execute();
}

void TLumoraPosThread::threadDone()
{
    // The finished signal is emitted shortly before the thread has really ended.
    wait();
    if (FOnTerminate)
        FOnTerminate(*this);
    deleteLater();
}

void TLumoraPosThread::HandleException()
{
    FException = std::current_exception();
    try {
        std::rethrow_exception(FException);
    } catch (const EAbort&) {
        FException = nullptr;
        return;
    } catch (const Exception& error) {
        FExceptionMessage = error.message();
    } catch (const std::exception& error) {
        FExceptionMessage = QString::fromUtf8(error.what());
    } catch (...) {
        FExceptionMessage = QStringLiteral("Ukjent feil");
    }
    // Blocking keeps the error members valid until the main thread has read them.
    QMetaObject::invokeMethod(
        this, [this] { DoHandleException(); }, Qt::BlockingQueuedConnection);
    FException = nullptr;
    FExceptionMessage.clear();
}

void TLumoraPosThread::DoHandleException()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    ErrorList.append(ExceptionMessage());
}

void TLumoraPosThread::WithException(const std::function<void(const std::exception&)>& log) const
{
    if (!FException)
        return;
    try {
        std::rethrow_exception(FException);
    } catch (const std::exception& error) {
        log(error);
    } catch (...) {
    }
}
