#pragma once

#include <QString>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

// Runs task(i, state) for every i in [0, count) on `threads` threads (0: one per core), the
// calling thread among them; each thread has a State of its own to reuse from task to task.
// The calling thread alone calls progress(done, count) every tenth of a second or so, and once
// at the end; progress may be empty.
template <typename State, typename Task>
void RunOnAllCores(int count, int threads, Task task, const std::function<void(int done, int total)> &progress)
{
    std::atomic<int> next{0}, done{0};
    const auto work = [&](bool reporting) {
        State state{};
        auto lastReport = std::chrono::steady_clock::now();
        for (int i = next++; i < count; i = next++) {
            task(i, state);
            ++done;
            if (reporting && std::chrono::steady_clock::now() - lastReport > std::chrono::milliseconds(100)) {
                progress(done, count);
                lastReport = std::chrono::steady_clock::now();
            }
        }
    };
    const int wanted = threads > 0 ? threads : int(std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (int t = 1; t < std::clamp(wanted, 1, std::max(count, 1)); ++t)
        pool.emplace_back(work, false);
    work(bool(progress));
    for (std::thread &thread : pool)
        thread.join();
    if (progress)
        progress(count, count);
}

// A progress line on `stream` that counts up in place ("\r<what>: N von M"), or none when
// the stream is no terminal (`onTerminal` false).
inline std::function<void(int done, int total)> ProgressLine(QTextStream &stream, const QString &what, bool onTerminal)
{
    if (!onTerminal)
        return {};
    return [&stream, what](int done, int total) {
        stream << '\r' << what << QStringLiteral(": %1 von %2").arg(done).arg(total);
        if (done == total)
            stream << '\n';
        stream.flush();
    };
}
