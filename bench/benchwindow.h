#pragma once

// Timing a window's opening the same way in every benchmark: what a user waits for when
// the window is asked for, and nothing of its closing.

#include "pagedquery.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

// Each round: `make` builds and loads the window (its own reads included), which is then
// shown and painted, and `then` runs on it (New, say); closing and freeing the window are
// left out of the time.
template <class Make, class Then>
void timeWindowOpenings(benchmark::State &state, Make make, Then then)
{
    for (auto _ : state) {
        auto window = make();
        window->show();
        QCoreApplication::processEvents();
        then(*window);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

template <class Make>
void timeWindowOpenings(benchmark::State &state, Make make)
{
    timeWindowOpenings(state, make, [](auto &) { });
}

// The window built and loaded, never shown: the rest of an opening is its first paint.
template <class Make>
void timeWindowBuilds(benchmark::State &state, Make make)
{
    for (auto _ : state) {
        auto window = make();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The work a list leaves running after its first frame: from the first page shown until
// its model has counted every row, handing the events on as the program's idle loop
// would. Each processEvents() round is one slice the user could be kept waiting by; the
// longest is reported as the counter "longest_slice_ms", and "slices" counts them.
// `start` shows the list (its first frame) untimed and returns the model still counting.
template <class Start>
void timeIdleCounts(benchmark::State &state, Start start)
{
    double longest = 0;
    double slices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        velonix::PagedModel *model = start();
        state.ResumeTiming();
        QElapsedTimer slice;
        while (!model->counted()) {
            slice.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, double(slice.nsecsElapsed()) / 1e6);
            ++slices;
        }
    }
    state.counters["longest_slice_ms"] = longest;
    state.counters["slices"] = benchmark::Counter(slices, benchmark::Counter::kAvgIterations);
}
