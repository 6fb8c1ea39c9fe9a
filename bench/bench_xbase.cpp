// Timings of the table driver on a large general data file.
//
//   bench_xbase [folder = /tmp/brodex-bench] [records = 1000000]
//
// Generates <folder>/BENCH.GVD (see gvdgen.h) unless it is there with the
// right record count, then measures, three times each (best and all runs):
//   read      open read-only, walk every record, read every field typed
//   cdx       build the DToS(HDATE) index over all records and write it
//   open      open table + index (the order is not read yet)
//   order     the first walk in index order (the order read from the file)
//   rewrite   Table::rewrite of all records (no index attached)
//   rewrite+x the same with the index attached: rebuilt and written after
//   writeback put all 14 values of every record, commit (index rebuilt)
//   pack      pack with one record in a hundred deleted
// and the peak resident set size (mapped file pages included). Each line gives
// the wall time and the processor time (user + system) of the best run.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "bench/pagecache.h"
#include "gvdgen.h"
#include "xbase/index.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& f) {
    auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of this process (user + system), seconds.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// Wall time (best of the runs, and each run) and processor time of the best
// run: on a busy machine the wall time includes waiting for a processor.
// The files of the step are read into the page cache before each run.
void report(const char* name, const char* target, const std::function<void()>& f, const std::vector<std::string>& files,
            int runs = 3) {
    std::vector<double> times, cpu;
    for (int i = 0; i < runs; ++i) {
        for (const std::string& file : files) bench::intoPageCache(file);
        const double c = cpuSeconds();
        times.push_back(seconds(f));
        cpu.push_back(cpuSeconds() - c);
    }
    const size_t best = size_t(std::min_element(times.begin(), times.end()) - times.begin());
    std::printf("%-10s best %7.3f s, cpu %7.3f s  (", name, times[best], cpu[best]);
    for (size_t i = 0; i < times.size(); ++i) std::printf("%s%.3f", i ? " " : "", times[i]);
    std::printf(")  target %s  peak RSS %ld MB\n", target, peakRssMb());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp/brodex-bench";
    const uint32_t records = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 1000000u;
    const std::string table = folder + "/BENCH.GVD";
    const std::string index = folder + "/BENCHX.CDX";
    std::filesystem::create_directories(folder);

    try {
        bool fresh = true;
        try {
            fresh = xbase::Table::open(table, xbase::Table::Mode::ReadOnly)->recordCount() != records;
        } catch (const xbase::Error&) {
        }
        if (fresh) {
            double took = seconds([&] { bench::generateGvd(table, records); });
            std::printf("generated %u records in %.2f s\n", records, took);
        }
        std::printf("%s: %u records, %.1f MB\n", table.c_str(), records,
                    double(std::filesystem::file_size(table)) / 1e6);

        int64_t checksum = 0;
        report("read", "0.5 s",
               [&] {
                   auto t = xbase::Table::open(table, xbase::Table::Mode::ReadOnly);
                   const auto& fields = t->fields();
                   for (t->goTop(); !t->eof(); t->skip()) {
                       for (int f = 0; f < int(fields.size()); ++f) {
                           switch (fields[size_t(f)].def.type) {
                               case 'C':
                                   checksum += int64_t(t->text(f).size());
                                   break;
                               case 'N':
                                   checksum += t->number(f);
                                   break;
                               default:
                                   checksum += int64_t(t->date(f).size());
                                   break;
                           }
                       }
                   }
               },
               {table});

        report("cdx", "1.5 s",
               [&] {
                   auto t = xbase::Table::open(table);
                   xbase::CdxIndex::create(*t, index, "DToS(HDATE)");
               },
               {table});

        std::unique_ptr<xbase::Table> t;
        std::shared_ptr<xbase::CdxIndex> cdx;
        report("open", "0.05 s",
               [&] {
                   cdx.reset();
                   t.reset();
                   t = xbase::Table::open(table);
                   cdx = xbase::CdxIndex::open(*t, index, "DToS(HDATE)");
               },
               {table, index});
        report("order", "-",
               [&] {
                   cdx.reset();
                   t.reset();
                   t = xbase::Table::open(table);
                   cdx = xbase::CdxIndex::open(*t, index, "DToS(HDATE)");
                   const int hdate = t->fieldIndex("HDATE");
                   for (t->goTop(); !t->eof(); t->skip()) checksum += int64_t(t->raw(hdate)[7]);
               },
               {table, index});

        t->detachIndexes();
        cdx.reset();
        report("rewrite", "1.5 s",
               [&] {
                   // Straight from the table's own map: no copy of the records in memory.
                   t->rewrite(t->recordBytes(1).data(), t->recordCount());
               },
               {table});
        cdx = xbase::CdxIndex::open(*t, index, "DToS(HDATE)");
        report("rewrite+x", "-", [&] { t->rewrite(t->recordBytes(1).data(), t->recordCount()); }, {table, index});

        report(
            "writeback", "-",
            [&] {
                t->setControllingIndex(nullptr);
                for (t->goTop(); !t->eof(); t->skip()) {
                    t->putText(0, t->text(0));
                    for (int f : {1, 3, 4, 7, 8, 9, 10, 11, 12, 13}) t->putNumber(f, t->number(f));
                    t->putText(2, t->text(2));
                    t->putDate(5, t->date(5));
                    t->putDate(6, t->date(6));
                }
                t->commit();
            },
            {table, index}, 1);

        report(
            "pack", "-",
            [&] {
                for (uint32_t r = 1; r <= t->recordCount(); r += 100) {
                    t->goTo(r);
                    t->setDeleted(true);
                }
                t->pack();
            },
            {table, index}, 1);
        std::printf("records after pack: %u (checksum %lld)\n", t->recordCount(), (long long)checksum);
        cdx.reset();
        t.reset();
    } catch (const xbase::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
