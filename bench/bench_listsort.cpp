// Sorting the rows of a big list by three levels (the nick list of a big channel, the
// battle list): every join and every header click sorts the whole list. The list's sort
// reverses the rows and sorts them stably; the benchmarks are named for that.
#include "widgets/listsort.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct Row {
    int status;
    int rank;
    int name;
};

int CompareRows(Row a, Row b, int column, int direction)
{
    int x = 0;
    int y = 0;
    switch (column) {
    case 0: x = a.status; y = b.status; break;
    case 1: x = a.rank; y = b.rank; break;
    case 2: x = a.name; y = b.name; break;
    default: return 0;
    }
    return direction * (x < y ? -1 : (y < x ? 1 : 0));
}

std::vector<Row> MakeRows(size_t count)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> status(0, 4);
    std::uniform_int_distribution<int> rank(0, 7);
    std::uniform_int_distribution<int> name(0, static_cast<int>(count));
    std::vector<Row> rows(count);
    for (Row& row : rows)
        row = Row{status(random), rank(random), name(random)};
    return rows;
}

} // namespace

static void BM_SortRowsThreeLevelsReverseAndStableSort(benchmark::State& state)
{
    const std::vector<Row> rows = MakeRows(static_cast<size_t>(state.range(0)));
    SortOrder order;
    order[0] = SortOrderEntry{0, 1};
    order[1] = SortOrderEntry{1, -1};
    order[2] = SortOrderEntry{2, 1};
    const ItemComparator<Row> before(order, CompareRows);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Row> data = rows;
        state.ResumeTiming();
        InsertionSort(data, before);
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_SortRowsThreeLevelsReverseAndStableSort)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
