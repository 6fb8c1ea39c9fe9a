// Any bytes as a dBase III table: opened read-only and read through every
// accessor, then opened exclusively and changed, appended to and packed.

#include "fuzz_common.h"
#include "xbase/table.h"

using xbase::Table;

namespace {

void readAll(Table& t) {
    for (uint32_t r = 1; r <= t.recordCount(); ++r) (void)t.recordBytes(r);
    for (t.goTop(); !t.eof(); t.skip()) {
        (void)t.deleted();
        for (int f = 0; f < t.fieldCount(); ++f) {
            (void)t.raw(f);
            (void)t.text(f);
            (void)t.number(f);
            (void)t.real(f);
            (void)t.date(f);
        }
    }
    t.skip(-1);
    t.goBottom();
    t.skip(-3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeInput("T.DBF", data, size);
    try {
        auto t = Table::open(path, Table::Mode::ReadOnly);
        readAll(*t);
    } catch (const xbase::Error&) {
        return 0;
    }
    try {
        auto t = Table::open(path);
        t->goTop();
        if (!t->eof()) {
            for (int f = 0; f < t->fieldCount(); ++f) t->putRaw(f, "1");
            t->setDeleted(true);
        }
        t->appendBlank();
        if (t->fieldCount() > 0) t->putText(0, "YENI");
        t->commit();
        t->pack();
        t->close();
        auto again = Table::open(path, Table::Mode::ReadOnly);
        readAll(*again);
    } catch (const xbase::Error&) {
    }
    return 0;
}
