#pragma once

// Timing a window's opening the same way in every benchmark: what a user waits for when
// the window is asked for, and nothing of its closing.

#include <QCoreApplication>

#include <benchmark/benchmark.h>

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
