#include "WorkProgress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

// On a clock the test moves: the window system's events are handled once 40 ms have passed
// since they last were, and the progress window appears with them once the work has taken 300 ms.
TEST(WorkProgress, HandlesTheWindowSystemsEventsEvery40MsAndShowsItsWindowAfter300Ms)
{
    QWidget owner;
    qint64 now = 5000;
    WorkProgress progress(&owner, QStringLiteral("Die Datei wird importiert …"), [&now] { return now; });
    const TabTextProgress report = progress.Callback();
    bool posted = false;

    struct Step {
        qint64 at; // ms since the start
        bool eventsHandled;
        bool window;
    };
    const Step steps[] = {
        {0, false, false}, // at once: the work goes on undisturbed
        {39, false, false},
        {40, true, false}, // short work shows no window
        {79, false, false},
        {80, true, false},
        {299, true, false},
        {300, false, false}, // the window waits for the events' turn
        {339, true, true},
        {400, true, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.at);
        if (!posted) {
            posted = true;
            QTimer::singleShot(0, &owner, [&posted] { posted = false; });
        }
        now = 5000 + step.at;
        report(step.at, 1000);
        EXPECT_EQ(!posted, step.eventsHandled);
        auto *window = owner.findChild<QProgressDialog *>();
        ASSERT_EQ(window != nullptr, step.window);
        if (window) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->value(), int(step.at));
        }
    }
}
