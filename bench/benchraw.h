#pragma once

// Shared by the ledger benchmarks: the same work on raw SQLite (the sqlite3 C API on the
// same file, no Qt), and a reporter that prints each case beside its raw twin.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class RawDb
{
public:
    explicit RawDb(const std::string &path)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    ~RawDb()
    {
        for (auto &[sql, stmt] : m_kept)
            sqlite3_finalize(stmt);
        sqlite3_close(m_db);
    }
    RawDb(const RawDb &) = delete;
    RawDb &operator=(const RawDb &) = delete;

    void exec(const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string text = error ? error : "sqlite3_exec";
            sqlite3_free(error);
            throw std::runtime_error(text);
        }
    }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        return stmt;
    }
    // Runs a prepared statement to its end; returns the rows read.
    static int drain(sqlite3_stmt *stmt)
    {
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        }
        sqlite3_reset(stmt);
        return rows;
    }
    // The statement of this text, prepared once and kept for the connection's life, reset
    // and with its bindings cleared: a twin times the stepping, as our kept statements do.
    sqlite3_stmt *kept(const std::string &sql)
    {
        sqlite3_stmt *&stmt = m_kept[sql];
        if (!stmt)
            stmt = prepare(sql.c_str());
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return stmt;
    }
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    std::map<std::string, sqlite3_stmt *> m_kept;
};

// Filling a benchmark's files fast: rows written straight in one transaction.
namespace benchfill {

// n with leading zeros to `width` digits ("0000042").
inline std::string code(int n, int width)
{
    std::string s = std::to_string(n);
    return std::string(size_t(std::max(0, width - int(s.size()))), '0') + s;
}

inline void text(sqlite3_stmt *st, int column, const std::string &value)
{
    sqlite3_bind_text(st, column, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
}

// Runs `insert` `count` times on the file, `bind(statement, i)` binding row i (1-based).
template<typename Bind>
void fill(const std::string &path, const char *insert, int count, Bind bind)
{
    RawDb raw(path);
    raw.exec("BEGIN");
    sqlite3_stmt *st = raw.prepare(insert);
    for (int i = 1; i <= count; ++i) {
        bind(st, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    raw.exec("COMMIT");
}

} // namespace benchfill

// Console output as usual, then each case "X" beside "X_Raw" with their ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_ms[run.benchmark_name()] = run.GetAdjustedRealTime() * msFactor(run.time_unit);
            // With --benchmark_repetitions, the median of the runs stands for the case.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_ms[run.run_name.function_name]
                    = run.GetAdjustedRealTime() * msFactor(run.time_unit);
        }
    }
    void printRatios() const
    {
        std::printf("\n%-34s %12s %12s %8s\n", "case", "ours (ms)", "raw (ms)", "ratio");
        for (const auto &[name, ms] : m_ms) {
            // "BM_X/iterations:3" pairs with "BM_X_Raw/iterations:3".
            const std::size_t slash = name.find('/');
            const std::string base = name.substr(0, slash);
            const std::string rest
                = slash == std::string::npos ? std::string() : name.substr(slash);
            if (base.size() > 4 && base.compare(base.size() - 4, 4, "_Raw") == 0)
                continue;
            const auto raw = m_ms.find(base + "_Raw" + rest);
            if (raw == m_ms.end())
                std::printf("%-34s %12.3f %12s %8s\n", name.c_str(), ms, "-", "-");
            else
                std::printf("%-34s %12.3f %12.3f %8.2f\n", name.c_str(), ms, raw->second,
                    raw->second > 0 ? ms / raw->second : 0.0);
        }
    }

private:
    static double msFactor(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-6;
        case benchmark::kMicrosecond:
            return 1e-3;
        case benchmark::kMillisecond:
            return 1.0;
        default:
            return 1e3;
        }
    }
    std::map<std::string, double> m_ms;
};

// Runs the registered cases, then prints each beside its raw twin with the ratio, and the
// process's peak memory. The main() of every benchmark program ends in it.
inline int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
