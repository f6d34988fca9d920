#include "TerminateSignal.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>

#include <windows.h>

namespace {

// Windows asks every program whether the session may end, then ends it. Asked, the program
// agrees and closes its window at once, so that its tables are saved while Windows waits
// for the answer to the next message, which it delivers only when the save is done.
class SessionEnd : public QAbstractNativeEventFilter {
public:
    SessionEnd(QObject *receiver, std::function<void()> action) : receiver_(receiver), action_(std::move(action)) {}

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *result) override
    {
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_QUERYENDSESSION && !(msg->message == WM_ENDSESSION && msg->wParam))
            return false;
        if (receiver_)
            QMetaObject::invokeMethod(receiver_, action_, Qt::QueuedConnection);
        *result = TRUE;
        return true;
    }

private:
    QPointer<QObject> receiver_;
    std::function<void()> action_;
};

} // namespace

void RunOnTerminateSignal(QObject *receiver, std::function<void()> action)
{
    static SessionEnd *filter = nullptr;
    if (filter) {
        QCoreApplication::instance()->removeNativeEventFilter(filter);
        delete filter;
    }
    filter = new SessionEnd(receiver, std::move(action));
    QCoreApplication::instance()->installNativeEventFilter(filter);
}
