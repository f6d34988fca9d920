#pragma once

#include "TabText.h"

#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

// Milliseconds on a clock that never goes back: the program's is the system's monotonic clock.
using MillisecondClock = std::function<qint64()>;
qint64 MonotonicMilliseconds();

// Keeps the program answering during a long import or export: a progress window appears
// once the work takes longer than a moment, and the window system's events are handled
// every few milliseconds while the work reports its progress.
class WorkProgress {
public:
    WorkProgress(QWidget *owner, const QString &label, MillisecondClock clock = MonotonicMilliseconds);
    ~WorkProgress();

    TabTextProgress Callback();

private:
    void Report(qint64 done, qint64 total);

    QWidget *owner_;
    QString label_;
    std::unique_ptr<QProgressDialog> dialog_;
    MillisecondClock clock_;
    qint64 startMs_;
    qint64 eventsMs_; // when the events were last handled
};
