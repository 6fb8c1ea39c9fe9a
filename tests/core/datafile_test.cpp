// Data files on disk: creation, loading the working record array and writing it back.
#include "datafiles/datafile.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "base/prompt.h"
#include "datafiles/dataservers.h"
#include "xbase/cp1254.h"
#include "xbase/index.h"
#include "xbase/table.h"

using namespace brodex;

namespace {

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

RecordArray generalRows(std::initializer_list<std::pair<const char*, const char*>> farmsAndDates) {
    RecordArray a(RecordLayout::forDefs(COMDATAFILESTRUCT()));
    for (const auto& [farm, date] : farmsAndDates) {
        const uint32_t r = a.appendBlank();
        a.setText(r, 0, QString::fromUtf8(farm));
        a.setRaw(r, a.layout().fieldIndex("HDATE"), date);
        a.setNumber(r, a.layout().fieldIndex("EGGSET"), 1000 + r);
    }
    return a;
}

// Farms in physical record order, straight from the table.
QStringList physical(const QString& path) {
    auto t = xbase::Table::open(QFile::encodeName(path).toStdString(), xbase::Table::Mode::ReadOnly);
    QStringList out;
    for (uint32_t r = 1; r <= t->recordCount(); ++r) {
        t->goTo(r);
        EXPECT_FALSE(t->deleted());
        out << QString::fromStdString(xbase::cp1254::toUtf8(t->text(0)));
    }
    return out;
}

// Farms in index order, through the index file on disk.
QStringList indexed(const QString& path) {
    auto t = xbase::Table::open(QFile::encodeName(path).toStdString(), xbase::Table::Mode::ReadOnly);
    auto index = xbase::CdxIndex::open(*t, QFile::encodeName(indexPathFor(path)).toStdString(), kHatchDateKey);
    EXPECT_TRUE(index->verify().empty());
    QStringList out;
    for (t->goTop(); !t->eof(); t->skip()) out << QString::fromStdString(xbase::cp1254::toUtf8(t->text(0)));
    return out;
}

QStringList farms(const RecordArray& a) {
    QStringList out;
    for (uint32_t r = 0; r < a.rowCount(); ++r) out << a.text(r, 0);
    return out;
}

class DataFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    QString path = dir.filePath(QStringLiteral("KUMES1.GVD"));

    std::unique_ptr<DataFile> created(const RecordArray& rows) {
        EXPECT_TRUE(CFILECREATE(path));
        auto f = DataFile::open(path);
        f->PROBDBFUPDATE(rows);
        return f;
    }
};

}  // namespace

TEST_F(DataFileTest, CreateGivesAnEmptyTableAndTheIndexComesAtFirstOpen) {
    ASSERT_TRUE(CFILECREATE(path));
    EXPECT_FALSE(QFile::exists(indexPathFor(path)));
    auto f = DataFile::open(path);
    EXPECT_EQ(f->indexState(), DataFile::IndexState::Created);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("KUMES1X.CDX"))));
    EXPECT_EQ(f->table().fieldCount(), 14);
    EXPECT_EQ(f->recordCount(), 0u);
    EXPECT_TRUE(f->AKTPRODIZOLUSTUR().isEmpty());
    f.reset();
    EXPECT_EQ(DataFile::open(path)->indexState(), DataFile::IndexState::Opened);

    const QString anal = dir.filePath(QStringLiteral("A.AVD"));
    ASSERT_TRUE(AFILECREATE(anal));
    EXPECT_EQ(DataFile::open(anal)->table().fieldCount(), 28);
    EXPECT_TRUE(prompt.boxes.isEmpty());
}

TEST_F(DataFileTest, CreatingOverAnExistingFileAsksAndNoLeavesItAlone) {
    created(generalRows({{"A", "20040315"}})).reset();
    const QByteArray before = read(path);
    prompt.answers = {Prompt::Answer::No};
    EXPECT_FALSE(CFILECREATE(path));
    ASSERT_EQ(prompt.boxes.size(), 1);
    EXPECT_EQ(prompt.boxes[0].caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(prompt.boxes[0].text, QStringLiteral("Dosya mevcut. Tekrar oluşturulsun mu?"));
    EXPECT_EQ(prompt.boxes[0].buttons, PromptBox::Buttons::YesNo);
    EXPECT_EQ(read(path), before);

    prompt.answers = {Prompt::Answer::Yes};
    EXPECT_TRUE(CFILECREATE(path));
    EXPECT_EQ(DataFile::open(path)->recordCount(), 0u);

    // A folder that does not exist: the creation error box.
    EXPECT_FALSE(CFILECREATE(dir.filePath(QStringLiteral("yok/K.GVD"))));
    EXPECT_EQ(prompt.boxes.last().caption, QStringLiteral("Hata..."));
    EXPECT_EQ(prompt.boxes.last().text, QStringLiteral("Dosya oluşturma sırasında hata..."));
}

TEST_F(DataFileTest, WorkingRecordArrayFollowsTheHatchDates) {
    auto f = created(generalRows({{"C", "20040320"}, {"A1", "20040315"}, {"E", ""}, {"A2", "20040315"}}));
    EXPECT_EQ(farms(f->AKTPRODIZOLUSTUR()), (QStringList{"E", "A1", "A2", "C"}));
}

TEST_F(DataFileTest, SaveWritesRowIIntoRecordIForFewerMoreAndNoRows) {
    auto f = created(generalRows({{"A", "20040301"}, {"B", "20040302"}, {"C", "20040303"}, {"D", "20040304"}}));
    // Fewer rows: exactly as many records, no deleted ones left behind.
    f->PROBDBFUPDATE(generalRows({{"Y", "20040310"}, {"X", "20040309"}}));
    EXPECT_EQ(f->recordCount(), 2u);
    f.reset();
    EXPECT_EQ(physical(path), (QStringList{"Y", "X"}));
    EXPECT_EQ(indexed(path), (QStringList{"X", "Y"}));

    // More rows: the extra ones follow as new records.
    f = DataFile::open(path);
    f->PROBDBFUPDATE(generalRows({{"Y", "20040310"}, {"X", "20040309"}, {"Ş", ""}, {"Ğ", "20040309"}}));
    f.reset();
    EXPECT_EQ(physical(path), (QStringList{"Y", "X", "Ş", "Ğ"}));
    EXPECT_EQ(indexed(path), (QStringList{"Ş", "X", "Ğ", "Y"}));

    // No rows: an empty table with an empty index.
    f = DataFile::open(path);
    f->PROBDBFUPDATE(RecordArray(RecordLayout::forDefs(COMDATAFILESTRUCT())));
    EXPECT_EQ(f->recordCount(), 0u);
    f.reset();
    EXPECT_TRUE(physical(path).isEmpty());
    EXPECT_TRUE(indexed(path).isEmpty());
}

TEST_F(DataFileTest, AChangedHatchDateIsWrittenIntoItsOwnRecord) {
    auto f = created(generalRows({{"A", "20040301"}, {"B", "20040302"}, {"C", "20040303"}}));
    RecordArray rows = f->AKTPRODIZOLUSTUR();
    rows.setRaw(0, rows.layout().fieldIndex("HDATE"), "20050101");  // A moves to the end
    f->PROBDBFUPDATE(rows);
    const RecordArray back = f->AKTPRODIZOLUSTUR();
    EXPECT_EQ(farms(back), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(back.number(2, back.layout().fieldIndex("EGGSET")), 1000);
    f.reset();
    EXPECT_EQ(physical(path), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(indexed(path), (QStringList{"B", "C", "A"}));
}

TEST_F(DataFileTest, ForeignIndexIsRebuiltAndWrongTablesAreRefused) {
    created(generalRows({{"B", "20040302"}, {"A", "20040301"}})).reset();
    {
        QFile cdx(indexPathFor(path));
        ASSERT_TRUE(cdx.open(QIODevice::WriteOnly));
        cdx.write(QByteArray(1536, '\x07'));
    }
    auto f = DataFile::open(path);
    EXPECT_EQ(f->indexState(), DataFile::IndexState::Rebuilt);
    EXPECT_EQ(farms(f->AKTPRODIZOLUSTUR()), (QStringList{"A", "B"}));
    f.reset();

    // An analysis table named as a general data file is not a general data file.
    const QString wrong = dir.filePath(QStringLiteral("W.GVD"));
    ASSERT_TRUE(AFILECREATE(wrong));
    EXPECT_THROW(DataFile::open(wrong), xbase::Error);
    // Held by another handle: exclusive open fails.
    {
        auto holder = DataFile::open(path);
        EXPECT_THROW(DataFile::open(path), xbase::Error);
    }

    // A FIFO under the index's name is neither waited on nor replaced.
    QFile::remove(indexPathFor(path));
    ASSERT_EQ(::mkfifo(QFile::encodeName(indexPathFor(path)).constData(), 0600), 0);
    try {
        DataFile::open(path);
        ADD_FAILURE() << "opened with a FIFO as its index";
    } catch (const xbase::Error& e) {
        EXPECT_NE(std::string(e.what()).find("düzenli bir dosya değil"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(QFileInfo(indexPathFor(path)).isFile());
}

TEST_F(DataFileTest, DataServersGiveNamedFieldsAndSpecifications) {
    created(generalRows({{"ÇİFTLİK", "20040315"}})).reset();
    RKECOMSERVER server(path, false, false, {QStringLiteral("DBFCDX")});
    ASSERT_FALSE(server.status().has_value());
    EXPECT_EQ(server.fullPath(), path);
    EXPECT_EQ(server.fileNameNoExt(), QStringLiteral("KUMES1"));
    EXPECT_EQ(server.hyperLabel.caption, QStringLiteral("RKEComServer"));
    EXPECT_EQ(server.FIELDGET(QStringLiteral("FARM")).toString(), QStringLiteral("ÇİFTLİK"));
    EXPECT_EQ(server.FIELDGET(QStringLiteral("HDATE")).toDate(), QDate(2004, 3, 15));
    ASSERT_EQ(server.FIELDDESC().size(), 14u);
    EXPECT_EQ(server.FIELDDESC()[3].fieldSpec.hyperLabel.caption, QStringLiteral("Ön gelişim Birimi"));
    EXPECT_EQ(server.FIELDDESC()[7].fieldSpec.hyperLabel.caption, QStringLiteral("Yumurta/Tabla"));
    EXPECT_EQ(server.FIELDDESC()[0].fieldSpec.hyperLabel.helpContext, QStringLiteral("RKEComServer_FARM"));
    ASSERT_EQ(analServerFieldDesc().size(), 28u);
    EXPECT_EQ(analServerFieldDesc()[2].fieldSpec.hyperLabel.caption, QStringLiteral("Öngelişim Birimi"));
    EXPECT_EQ(analServerFieldDesc()[4].fieldSpec.hyperLabel.caption, QStringLiteral("Dizilen Yumurta"));
    const FieldSpec* fieldSpec = fieldSpecByClassName(QStringLiteral("RKEAnalServer_MLBREED"));
    ASSERT_NE(fieldSpec, nullptr);
    EXPECT_EQ(fieldSpec->length, 10);
    // A second server on the same file fails: the table is held exclusively.
    RKECOMSERVER second(path);
    EXPECT_TRUE(second.status().has_value());
    EXPECT_FALSE(second.isOpen());
}

// KUMES1.GVD and KUMES1.AVD in one folder share KUMES1X.CDX: with the same
// record count the other file's index looks sound. Its keys are checked at
// open, and it is rebuilt rather than followed.
TEST_F(DataFileTest, AnIndexOutOfStepWithItsTableIsRebuiltAtOpen) {
    const QString fixtures = QStringLiteral(BRODEX_FIXTURES "/datafiles/shared-index/");
    for (const char* name : {"KUMES1.GVD", "KUMES1.AVD", "KUMES1X.CDX"}) {
        ASSERT_TRUE(QFile::copy(fixtures + QLatin1String(name), dir.filePath(QLatin1String(name))));
        QFile::setPermissions(dir.filePath(QLatin1String(name)), QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString gvd = dir.filePath(QStringLiteral("KUMES1.GVD"));
    const QString avd = dir.filePath(QStringLiteral("KUMES1.AVD"));
    auto hatchDates = [](const RecordArray& rows) {
        QStringList out;
        const int f = rows.layout().fieldIndex("HDATE");
        for (uint32_t r = 0; r < rows.rowCount(); ++r) out << QString::fromLatin1(rows.raw(r, f).data(), 8);
        return out;
    };
    auto sorted = [](QStringList l) {
        std::stable_sort(l.begin(), l.end());
        return l;
    };
    struct Step {
        const QString& path;
        DataFile::IndexState state;
        QList<int> progress;  // what a wait notice hears
    };
    const QList<int> checked{150, 500, 1000};       // read, checked
    const QList<int> rebuilt{150, 500, 750, 1000};  // read, found stale, sorted, written
    // Each open of the other file finds the index written for the one before.
    for (const Step& step :
         {Step{gvd, DataFile::IndexState::Opened, checked}, Step{avd, DataFile::IndexState::Stale, rebuilt},
          Step{avd, DataFile::IndexState::Opened, checked}, Step{gvd, DataFile::IndexState::Stale, rebuilt}}) {
        auto f = DataFile::openTable(step.path);
        QList<int> heard;
        f->openOrCreateIndex([&heard](int permille) { heard << permille; });
        EXPECT_EQ(f->indexState(), step.state) << step.path.toStdString();
        EXPECT_EQ(heard, step.progress) << step.path.toStdString();
        const QStringList dates = hatchDates(f->AKTPRODIZOLUSTUR());
        EXPECT_EQ(dates.size(), 12);
        EXPECT_EQ(dates, sorted(dates)) << step.path.toStdString();
        EXPECT_TRUE(f->index().verify().empty()) << step.path.toStdString();
    }

    // Where the index cannot be written anew (a folder the user may not
    // write to), the file still opens, in the order of its own dates.
    for (const char* name : {"KUMES1.GVD", "KUMES1.AVD", "KUMES1X.CDX"})
        ASSERT_EQ(::chown(QFile::encodeName(dir.filePath(QLatin1String(name))).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        try {
            // As the program opens it: the index checked while the records are read.
            auto f = DataFile::open(avd, DataFile::IndexCheck::WithFirstLoad);
            const QStringList dates = hatchDates(f->AKTPRODIZOLUSTUR());
            ::_exit(f->indexState() == DataFile::IndexState::Stale && dates == sorted(dates) ? 0 : 1);
        } catch (const xbase::Error&) {
            ::_exit(2);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// What another program may have done to the table alone, behind its index,
// and whether the index is still in step: the same answer whether the keys
// are checked at open or on the load of the working array, which then starts
// again in the rebuilt order.
TEST_F(DataFileTest, TheIndexCheckOnTheLoadFindsWhatTheCheckAtOpenFinds) {
    struct Case {
        const char* what;
        std::function<void(xbase::Table&)> change;  // on record 1 (A) of 4
        DataFile::IndexState state;
        QStringList farms;  // loaded, in hatch-date order
    };
    // D's impossible date is stored in the index as a blank key, first.
    const QStringList asIndexed{"D", "C", "A", "B"};
    const std::vector<Case> cases{
        {"nothing", [](xbase::Table&) {}, DataFile::IndexState::Opened, asIndexed},
        {"a farm name (not a key)",
         [](xbase::Table& t) { t.putText(0, "Z"); },
         DataFile::IndexState::Opened,
         {"D", "C", "Z", "B"}},
        {"a hatch date",
         [](xbase::Table& t) { t.putRaw(t.fieldIndex("HDATE"), "20300101"); },
         DataFile::IndexState::Stale,
         {"D", "C", "B", "A"}},
        {"an impossible date",
         [](xbase::Table& t) { t.putRaw(t.fieldIndex("HDATE"), "20231345"); },
         DataFile::IndexState::Stale,
         {"A", "D", "C", "B"}},
        {"the date of a record marked deleted",
         [](xbase::Table& t) {
             t.putRaw(t.fieldIndex("HDATE"), "20300101");
             t.setDeleted(true);
         },
         DataFile::IndexState::Stale,
         {"D", "C", "B"}},
        {"a record marked deleted, its date kept",
         [](xbase::Table& t) { t.setDeleted(true); },
         DataFile::IndexState::Opened,
         {"D", "C", "B"}},
    };
    for (const DataFile::IndexCheck check : {DataFile::IndexCheck::AtOpen, DataFile::IndexCheck::WithFirstLoad}) {
        for (const Case& c : cases) {
            const std::string label =
                std::string(c.what) + (check == DataFile::IndexCheck::AtOpen ? ", at open" : ", on load");
            QFile::remove(path);
            QFile::remove(indexPathFor(path));
            created(generalRows({{"A", "20200105"}, {"B", "20200110"}, {"C", "20200101"}, {"D", "20201199"}}));
            {
                auto t = xbase::Table::open(QFile::encodeName(path).toStdString(), xbase::Table::Mode::Exclusive);
                ASSERT_TRUE(t->goTo(1));
                c.change(*t);
                t->commit();
            }
            auto f = DataFile::open(path, check);
            QList<int> heard;
            const RecordArray rows = f->AKTPRODIZOLUSTUR([&heard](int permille) { heard << permille; });
            EXPECT_EQ(f->indexState(), c.state) << label;
            EXPECT_EQ(farms(rows), c.farms) << label;
            EXPECT_TRUE(f->index().verify().empty()) << label;
            if (check == DataFile::IndexCheck::WithFirstLoad) {
                EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end())) << label;
                EXPECT_EQ(heard.value(heard.size() - 1), 1000) << label;
            }
        }
    }
}

// Tables from elsewhere through Save: fields the program does not know stay
// with their records byte for byte, and records marked deleted by another
// program are kept as they are, however often the file is saved.
TEST_F(DataFileTest, SaveKeepsUnknownFieldsAndDeletedRecordsByteForByte) {
    using xbase::FieldDef;
    FieldDefs standard = COMDATAFILESTRUCT();
    FieldDefs extraAtEnd = standard;
    extraAtEnd.push_back({"NOTE", 'C', 12, 0});
    extraAtEnd.push_back({"LOTNO", 'N', 6, 0});
    FieldDefs otherOrder(standard.rbegin(), standard.rend());
    otherOrder.insert(otherOrder.begin() + 3, FieldDef{"WHEN", 'D', 8, 0});
    struct Case {
        const char* what;
        FieldDefs fields;
        std::vector<int> deleted;  // records (1-based) marked deleted by the other program
    };
    const std::vector<Case> cases = {
        {"standard layout, deleted records", standard, {2, 5}},
        {"extra fields at the end", extraAtEnd, {}},
        {"extra fields, deleted records", extraAtEnd, {1, 6}},
        {"fields in another order, one unknown", otherOrder, {3}},
    };
    const char* dates[] = {"20040305", "20040301", "20040304", "        ", "20040302", "20040303"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        QFile::remove(indexPathFor(path));
        std::map<std::string, std::string> before;  // farm -> record bytes
        const auto layout = RecordLayout::forDefs(COMDATAFILESTRUCT());
        {
            auto t = xbase::Table::create(QFile::encodeName(path).toStdString(), c.fields);
            for (int i = 0; i < 6; ++i) {
                t->appendBlank();
                t->putText(t->fieldIndex("FARM"), "F" + std::to_string(i + 1));
                t->putRaw(t->fieldIndex("HDATE"), dates[i]);
                t->putNumber(t->fieldIndex("EGGSET"), 1000 + i);
                for (int f = 0; f < t->fieldCount(); ++f)
                    if (layout->fieldIndex(t->fields()[size_t(f)].def.name) < 0)
                        t->putRaw(f, t->fields()[size_t(f)].def.type == 'C' ? "Ş" + std::to_string(i) + "x"
                                                                            : "2004011" + std::to_string(i));
                if (std::find(c.deleted.begin(), c.deleted.end(), i + 1) != c.deleted.end()) t->setDeleted(true);
            }
            t->commit();
            for (uint32_t r = 1; r <= t->recordCount(); ++r) {
                t->goTo(r);
                before[t->text(t->fieldIndex("FARM"))] = std::string(t->recordBytes(r));
            }
        }
        auto f = DataFile::open(path);
        const int eggset = layout->fieldIndex("EGGSET");
        for (int round = 0; round < 2; ++round) {
            RecordArray rows = f->AKTPRODIZOLUSTUR();
            ASSERT_EQ(rows.rowCount(), 6u - c.deleted.size());
            // Change one row, drop another, add one.
            rows.setNumber(0, eggset, 4200 + round);
            std::vector<bool> remove(rows.rowCount(), false);
            remove[1] = true;
            const QString dropped = rows.text(1, 0);
            rows.removeRows(remove);
            const uint32_t added = rows.appendBlank();
            rows.setText(added, 0, QStringLiteral("YENİ%1").arg(round));
            f->PROBDBFUPDATE(RecordArray(rows));  // a copy, as the data window hands it back
            before.erase(dropped.toStdString());

            xbase::Table* t = &f->table();  // the file as written (it is held exclusively)
            EXPECT_EQ(t->recordCount(), rows.rowCount() + c.deleted.size());
            const int eggsetAt = t->fields()[size_t(t->fieldIndex("EGGSET"))].offset;
            size_t deletedSeen = 0;
            for (uint32_t r = 1; r <= t->recordCount(); ++r) {
                t->goTo(r);
                const std::string farm = t->text(t->fieldIndex("FARM"));
                std::string bytes(t->recordBytes(r));
                if (farm.rfind("YEN", 0) == 0) {
                    // A new row: whatever the program does not know is blank.
                    for (const auto& field : t->fields()) {
                        if (layout->fieldIndex(field.def.name) < 0) {
                            EXPECT_EQ(t->raw(t->fieldIndex(field.def.name)), std::string(size_t(field.def.width), ' '));
                        }
                    }
                    continue;
                }
                ASSERT_TRUE(before.count(farm)) << farm;
                if (t->deleted()) ++deletedSeen;
                std::string expected = before[farm];
                if (t->number(t->fieldIndex("EGGSET")) >= 4200)
                    bytes.replace(size_t(eggsetAt), 8, expected.substr(size_t(eggsetAt), 8));
                EXPECT_EQ(bytes, expected) << farm;
                before[farm] = std::string(t->recordBytes(r));
            }
            EXPECT_EQ(deletedSeen, c.deleted.size());
            // The deleted records follow the rows.
            for (uint32_t r = 1; r <= rows.rowCount(); ++r) {
                t->goTo(r);
                EXPECT_FALSE(t->deleted());
            }
        }
        f.reset();
    }
}

// A crash in the moment a finished report is being put in place of the old
// one leaves it under a temporary name; opening the data file takes it away,
// and leaves alone what is not such a leftover or is still held by a writer.
TEST_F(DataFileTest, OpeningTakesAwayWhatACrashLeftOfItsReport) {
    created(generalRows({{"A", "20040301"}})).reset();
    auto make = [&](const QString& name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("yarım kalmamış rapor\r\n");
    };
    make(QStringLiteral("KUMES1.GRD"));
    make(QStringLiteral("KUMES1.GRD.brodex-a1B2c3"));  // a crash's
    make(QStringLiteral("KUMES1.GRD.yedek"));          // the user's
    make(QStringLiteral("KUMES1.GRD.brodex-held00"));  // a writer's at work
    QFile held(dir.filePath(QStringLiteral("KUMES1.GRD.brodex-held00")));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);

    DataFile::open(path).reset();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("KUMES1.GRD*")}, QDir::Files),
              (QStringList{"KUMES1.GRD", "KUMES1.GRD.brodex-held00", "KUMES1.GRD.yedek"}));
}
