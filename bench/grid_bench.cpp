// The virtual grid with a model of 100 rows and of 10,000,000 rows: painting one visible page
// and scrolling by a page. The grid asks only for the cells it shows, so both cost the same
// whatever the row count; "ratio" is the time for 10,000,000 rows over the time for 100 (the
// aim: within 1.2). The cell texts have the same length for both, so any difference is the
// grid's own.

#include <benchmark/benchmark.h>

#include "controls/VirtualList.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class BenchGrid : public Ctrl::VirtualList {
public:
    bool GetCellInfo(uint32_t row, uint32_t column, Ctrl::CellInfo* cell) override {
        ++asked;
        text_ = "Cell ";
        text_ += std::to_string(10 + row % 90);
        text_ += ',';
        text_ += std::to_string(column);
        cell->SetText(text_);
        return true;
    }
    using VirtualList::InvalidateGrid;
    long long asked = 0;

private:
    std::string text_;
};

// A grid of 6 columns, 35 rows visible, shown.
class Grid {
public:
    Grid() {
        grid_.SetExtendedStyle(Ctrl::LVS_EX_GRIDLINES);
        grid_.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
        grid_.SetColumnCount(6);
        for (uint32_t c = 0; c < 6; ++c) grid_.SetColumnWidth(c, 90);
        grid_.ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();
        grid_.UpdateWindow();
    }
    ~Grid() { grid_.DestroyWindow(); }
    BenchGrid& operator*() { return grid_; }

private:
    BenchGrid grid_;
};

// Runs `step` on a grid of 100 rows and of 10,000,000 rows in turn (one window whose row count
// changes between the steps, untimed, so that the window and whatever else the machine does
// weigh on both alike), and reports the tenth percentile of each one's times and their ratio:
// on a shared machine a step the scheduler interrupts takes several times as long, so the
// quickest tenth shows the work itself.
template <class Step>
void SmallAndLarge(benchmark::State& state, Step step) {
    constexpr uint32_t SMALL = 100, LARGE = 10'000'000;
    Grid grid;
    using Clock = std::chrono::steady_clock;
    std::vector<double> smallTimes, largeTimes;
    long long iterations = 0, cells = 0;
    auto timed = [&](uint32_t rows, std::vector<double>& times) {
        state.PauseTiming();
        (*grid).SetRowCount(rows);
        (*grid).SendMessage(WM_VSCROLL, SB_TOP, 0);
        (*grid).UpdateWindow();
        state.ResumeTiming();
        const long long asked = (*grid).asked;
        const auto start = Clock::now();
        step(*grid);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        cells += (*grid).asked - asked;
    };
    for (auto _ : state) {
        // Each goes first every other time: the first of a pair finds the caches the other's way.
        if (iterations % 2 == 0) {
            timed(SMALL, smallTimes);
            timed(LARGE, largeTimes);
        } else {
            timed(LARGE, largeTimes);
            timed(SMALL, smallTimes);
        }
        ++iterations;
    }
    auto quickTenth = [](std::vector<double>& times) {
        if (times.empty()) return 0.0;
        const auto at = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 10);
        std::nth_element(times.begin(), at, times.end());
        return *at;
    };
    const double smallTime = quickTenth(smallTimes), largeTime = quickTenth(largeTimes);
    state.counters["rows_100_us"] = smallTime;
    state.counters["rows_10M_us"] = largeTime;
    state.counters["ratio"] = smallTime > 0 ? largeTime / smallTime : 0.0;
    state.counters["cells"] = static_cast<double>(cells) / static_cast<double>(std::max(2 * iterations, 1LL));
}

// Painting one page: every visible cell asked for and drawn into the back buffer.
void PaintPage(benchmark::State& state) {
    SmallAndLarge(state, [](BenchGrid& grid) { grid.RenderBackBuffer(); });
}

// Scrolling by a page, down from the top: the scroll request (position, top row, the pixels
// moved) and the new page drawn.
void ScrollPage(benchmark::State& state) {
    SmallAndLarge(state, [](BenchGrid& grid) {
        grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        grid.RenderBackBuffer();
        if (grid.GetTopIndex() != grid.GetCountPerPage())
            std::abort();  // not scrolled by a page
    });
}

// The same two through a paint of the whole window, which adds copying the page to the
// window and drawing the header and the scroll bar (the window layer's; its thumb is a third
// of the bar for 100 rows and the smallest one for 10,000,000, and a larger thumb takes longer
// to draw).
void PaintWindow(benchmark::State& state) {
    SmallAndLarge(state, [](BenchGrid& grid) {
        grid.InvalidateGrid();
        grid.UpdateWindow();
    });
}

void ScrollWindow(benchmark::State& state) {
    SmallAndLarge(state, [](BenchGrid& grid) {
        grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        grid.UpdateWindow();
        if (grid.GetTopIndex() != grid.GetCountPerPage())
            std::abort();
    });
}

BENCHMARK(PaintPage)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollPage)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollWindow)->Unit(benchmark::kMillisecond);

}  // namespace
