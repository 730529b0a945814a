#pragma once

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QEvent>

// Times a reply landing on a window shown afresh for each iteration, as a screen's first reply
// does: `make` builds the window, `apply` lands the reply (timed, true when it was read) and
// `shown` checks the window shows it. Showing and destroying the window are not timed.
template <class Make, class Apply, class Shown>
void timeFirstApply(benchmark::State& bench, Make make, Apply apply, Shown shown,
                    const char* notShown) {
  for (auto _ : bench) {
    bench.PauseTiming();
    auto window = make();
    if (!window->show()) {
      bench.SkipWithError("the window was never exposed");
      break;
    }
    bench.ResumeTiming();
    const bool read = apply(*window);
    bench.PauseTiming();
    if (!read || !shown(*window)) bench.SkipWithError(notShown);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bench.ResumeTiming();
  }
}
