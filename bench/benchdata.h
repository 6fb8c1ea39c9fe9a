#pragma once
// Large realistic data files for the benchmarks.

#include <QFile>
#include <cstdio>
#include <random>

#include "bench/pagecache.h"
#include "datafiles/datafile.h"
#include "xbase/table.h"

namespace brodex {

// Realistic rows: Turkish farm names, flocks, machines, dates over years, plausible counts.
inline RecordArray generate(const FieldDefs& defs, uint32_t n) {
    RecordArray a(RecordLayout::forDefs(defs));
    a.reserve(n);
    std::mt19937 rng(1234);
    const char* farms[] = {"AKÇAKOCA TAVUK", "ÇİFTLİK ŞÜĞÖ", "GÜNEŞ PİLİÇ", "ÖZYURT ET", "IŞIK DAMIZLIK"};
    const RecordLayout& l = a.layout();
    auto f = [&](const char* name) { return l.fieldIndex(name); };
    const bool anal = defs.size() == ANALDATAFILESTRUCT().size();
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t r = a.appendBlank();
        a.setText(r, f("FARM"), QString::fromUtf8(farms[rng() % 5]));
        a.setNumber(r, f("FLOCK"), 1 + rng() % 200);
        a.setNumber(r, f("SETTER"), 1 + rng() % 8);
        a.setNumber(r, f("HATCHER"), 1 + rng() % 4);
        char date[9];
        std::snprintf(date, sizeof date, "%04u%02u%02u", unsigned(1995 + rng() % 30), unsigned(1 + rng() % 12),
                      unsigned(1 + rng() % 28));
        a.setRaw(r, f("HDATE"), date);
        a.setRaw(r, f("SETDATE"), date);
        const int64_t eggs = anal ? 150 : 9600 + 4800 * (rng() % 10);
        a.setNumber(r, f("EGGSET"), eggs);
        const int64_t infert = eggs * (4 + rng() % 10) / 100;
        a.setNumber(r, f("INFERT"), infert);
        a.setNumber(r, f("UNHATCH"), (eggs - infert) * (3 + rng() % 5) / 100);
        a.setNumber(r, f("CHICKH"), (eggs - infert) * (85 + rng() % 10) / 100);
        if (anal) {
            for (const char* c : {"DEADEM1", "DEADEM2", "DEADEM3", "PIPEDUH", "CULCHICK", "CRACKS1", "CRACKS2",
                                  "CONTAMI", "CULEGGS", "SMENDUP"}) {
                a.setNumber(r, f(c), rng() % 4);
            }
        } else {
            a.setNumber(r, f("DEADOT"), (eggs - infert) / 100);
            a.setNumber(r, f("CHICKSQ"), rng() % 300);
            a.setNumber(r, f("CHICKSEL"), eggs / 2);
        }
    }
    return a;
}

// Writes a data file of n generated records at path (its index is made at the
// first open), unless a file of n records with this layout is there already:
// large files are made once and reused by later runs.
inline void makeDataFile(const QString& path, const FieldDefs& defs, uint32_t n) {
    try {
        auto t = xbase::Table::open(QFile::encodeName(path).toStdString(), xbase::Table::Mode::ReadOnly);
        if (t->recordCount() == n && size_t(t->fields().size()) == defs.size()) return;
    } catch (const xbase::Error&) {
    }
    RecordArray rows = generate(defs, n);
    QFile::remove(path);
    QFile::remove(indexPathFor(path));
    auto t = xbase::Table::create(QFile::encodeName(path).toStdString(), defs);
    t->rewrite(rows.data(), rows.rowCount());
}

// A data file and its index read into the page cache before a timed step.
inline void inPageCache(const QString& path) {
    bench::intoPageCache(QFile::encodeName(path).toStdString());
    bench::intoPageCache(QFile::encodeName(indexPathFor(path)).toStdString());
}

}  // namespace brodex
