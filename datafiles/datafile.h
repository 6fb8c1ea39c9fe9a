#pragma once
// An open data file: the dBase table, held exclusively, with its hatch-date
// index (base name + "X.CDX") as controlling order. Loads the working record
// array and writes it back.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "base/progress.h"
#include "datafiles/recordarray.h"
#include "xbase/index.h"

namespace xbase {
class Table;
class CdxIndex;
}  // namespace xbase

namespace brodex {

class DataFile {
public:
    // Opened: the index file was read and fits the table. Created: there was
    // none. Rebuilt: it could not be read (foreign key, damaged header).
    // Stale: it was read but is out of step with the table (a key that is
    // not its record's, as when KUMES1.GVD and KUMES1.AVD share KUMES1X.CDX,
    // or after another program changed the table alone); it was rebuilt.
    enum class IndexState { Opened, Created, Rebuilt, Stale };

    // Opens the table exclusively and its index; a missing index is created,
    // one that cannot be trusted (foreign key, corrupt, out of step with the
    // table) is rebuilt. Every key of the index is compared with its record's
    // key before anything is read in index order: here, or with
    // IndexCheck::WithFirstLoad on the first AKTPRODIZOLUSTUR.
    // Throws xbase::Error when the table cannot be opened or does not have
    // the layout of its kind (Error::Corrupt with a Turkish message).
    //
    // The check reads every record, and so does loading the working array:
    // a caller that loads it right after opening has the check made on that
    // pass (one pass over a large table instead of two). Until then the
    // index counts as opened; indexState() and index() check it first when
    // asked before.
    enum class IndexCheck { AtOpen, WithFirstLoad };
    static std::unique_ptr<DataFile> open(const QString& path, IndexCheck check = IndexCheck::AtOpen);

    // How far a long step over a large file has come (for the wait notice).
    using Progress = brodex::Progress;

    // The two steps of open: the table alone, then its index.
    static std::unique_ptr<DataFile> openTable(const QString& path, bool readOnly = false);
    void openOrCreateIndex(const Progress& progress = {}, IndexCheck check = IndexCheck::AtOpen);

    ~DataFile();

    const QString& path() const { return m_path; }
    const QString& kind() const { return m_kind; }
    IndexState indexState();
    uint32_t recordCount() const;
    xbase::Table& table() { return *m_table; }
    xbase::CdxIndex& index();

    // The records in hatch-date order (deleted records left out).
    RecordArray AKTPRODIZOLUSTUR(const Progress& progress = {});
    // The live records in record-number order.
    RecordArray physicalRows(const Progress& progress = {}) const;
    // Replaces the table's records by the rows, row i into record i, through
    // a crash-safe rewrite; the index follows. What the program does not show
    // is kept byte for byte: a row loaded from this file keeps the fields of
    // its record that the layout does not have, and records marked deleted
    // (by another program: this one never marks records in the file) follow
    // the rows unchanged.
    void PROBDBFUPDATE(const RecordArray& rows, const Progress& progress = {});
    // Rebuilds the index from the table.
    void reindex(const Progress& progress = {});
    void commit();

private:
    DataFile() = default;
    // The rows of the listed records (each once, in their order), each record
    // copied to its row at places[record number] - 1 on one pass over the
    // table in record order. With stored, each record's key is checked on
    // the way against the index's: nothing when one does not fit.
    std::optional<RecordArray> loadRows(const std::vector<uint32_t>& listed, const std::vector<uint32_t>& places,
                                        const xbase::Index::StoredOrder* stored, const Progress& progress) const;
    RecordArray loadInOrder(const std::vector<uint32_t>& order, const Progress& progress) const;
    // The index was found out of step with the table: it is rebuilt.
    void rebuildStaleIndex(const Progress& progress);
    // Makes the check put off to the first load now.
    void checkIndexNow();
    // Rows carry a token of the record they were loaded from; the tokens stay
    // valid across saves (which renumber the records).
    uint32_t tokenOf(uint32_t recno) const;
    uint32_t recnoOf(uint32_t token) const;
    uint64_t m_source = 0;
    std::vector<uint32_t> m_tokenRecno;  // token -> record number (0: gone); empty: the same number
    std::vector<uint32_t> m_recnoToken;  // record number -> token; empty: the same number
    uint32_t m_nextToken = 0;            // after the first save: the next token to give
    QString m_path;
    QString m_kind;
    IndexState m_indexState = IndexState::Opened;
    bool m_indexUnchecked = false;  // its check put off to the first load
    std::unique_ptr<xbase::Table> m_table;
    std::shared_ptr<xbase::CdxIndex> m_index;
};

// Creates an empty data file of the given layout, asking first when a file
// exists ("Dosya mevcut. Tekrar oluşturulsun mu?"). False when the user
// declined or the creation failed (after the error box).
bool CFILECREATE(const QString& path, QObject* owner = nullptr);
bool AFILECREATE(const QString& path, QObject* owner = nullptr);

// Checks that an open table has the fields of a layout, by name, type and width.
bool tableMatchesLayout(const xbase::Table& table, const FieldDefs& defs, QString* problem = nullptr);

}  // namespace brodex
