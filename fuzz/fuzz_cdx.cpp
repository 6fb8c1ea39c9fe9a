// Any bytes as the CDX index of a 3,000-record general data file: opened,
// its order read, checked and walked with the cursor.

#include "fuzz_common.h"
#include "xbase/index.h"
#include "xbase/table.h"

using xbase::Table;

namespace {

Table& table() {
    static std::unique_ptr<Table> t = [] {
        const std::string path = fuzz::scratchFolder() + "/G.GVD";
        {
            auto w = Table::create(path, {{"FARM", 'C', 15, 0}, {"FLOCK", 'N', 8, 0}, {"HDATE", 'D', 8, 0}});
            for (uint32_t i = 1; i <= 3000; ++i) {
                w->appendBlank();
                char date[16];
                std::snprintf(date, sizeof date, "2024%02u%02u", 1 + i % 12, 1 + i % 28);
                if (i % 13) w->putDate(2, date);
            }
        }
        return Table::open(path, Table::Mode::ReadOnly);
    }();
    return *t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Table& t = table();
    const std::string path = fuzz::writeInput("GX.CDX", data, size);
    try {
        auto index = xbase::CdxIndex::open(t, path, "DToS(HDATE)");
        (void)index->verify();
        (void)index->order();
        int steps = 0;
        for (t.goTop(); !t.eof() && steps < 100; t.skip(), ++steps) (void)t.recNo();
        t.goBottom();
        t.skip(-1);
        (void)index->seek("20240505");
        (void)index->positionOf(7);
    } catch (const xbase::Error&) {
    }
    t.detachIndexes();
    return 0;
}
