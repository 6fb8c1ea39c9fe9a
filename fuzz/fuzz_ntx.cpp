// Any bytes as the NTX index of a 600-account user table: opened, its order
// read, checked and walked with the cursor.

#include "fuzz_common.h"
#include "xbase/index.h"
#include "xbase/table.h"

using xbase::Table;

namespace {

Table& table() {
    static std::unique_ptr<Table> t = [] {
        const std::string path = fuzz::scratchFolder() + "/PWDATAX.DBF";
        {
            auto w = Table::create(path, {{"LOGON_NAME", 'C', 20, 0}, {"PASSWORD", 'C', 20, 0}});
            for (uint32_t i = 1; i <= 600; ++i) {
                w->appendBlank();
                w->putText(0, "USER" + std::to_string((i * 7919u) % 550u));
            }
        }
        return Table::open(path, Table::Mode::ReadOnly);
    }();
    return *t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Table& t = table();
    const std::string path = fuzz::writeInput("LOGNAMEX.NTX", data, size);
    try {
        auto index = xbase::NtxIndex::open(t, path, "LOGON_NAME");
        (void)index->verify();
        (void)index->order();
        int steps = 0;
        for (t.goTop(); !t.eof() && steps < 100; t.skip(), ++steps) (void)t.recNo();
        t.goTo(600);
        t.skip(1);
        t.goTo(599);
        t.skip(-1);
        (void)index->seek("USER17");
    } catch (const xbase::Error&) {
    }
    t.detachIndexes();
    return 0;
}
