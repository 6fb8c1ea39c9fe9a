#pragma once
// The data servers of the two data file kinds: a table over one data file
// with named access to its fields and a field specification per field
// (caption, type, length, decimals) for the user interface.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "datafiles/barrayserver.h"
#include "datafiles/datafile.h"

namespace brodex {

struct HyperLabel {
    QString name;
    QString caption;
    QString description;
    QString helpContext;
};

// A field specification: what the user interface takes from a field.
struct FieldSpec {
    HyperLabel hyperLabel;  // name = field name, caption, help context = class name
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

// One entry of a server's field description list.
struct FieldDescEntry {
    QString symbol;  // the field's name as a symbol
    QString name;    // and as a string
    FieldSpec fieldSpec;
};

// The field specifications of the general (14) and analysis (28) servers, in field order.
const std::vector<FieldDescEntry>& comServerFieldDesc();
const std::vector<FieldDescEntry>& analServerFieldDesc();
// The field specification of one field by its class name, e.g. "RKEComServer_FARM".
const FieldSpec* fieldSpecByClassName(const QString& className);

class RKEDataServer {
public:
    virtual ~RKEDataServer();

    // Set when the table could not be opened; the field specifications are then not attached.
    const std::optional<ServerStatus>& status() const { return m_status; }

    QString CDBFPATH;
    QString CNAME;
    QStringList XDRIVER{QStringLiteral("DBFCDX")};
    bool LREADONLYMODE = false;
    std::optional<bool> LSHAREDMODE;
    int NORDER = 0;
    HyperLabel hyperLabel;

    const std::vector<FieldDescEntry>& FIELDDESC() const { return *m_desc; }
    const std::vector<QString>& INDEXLIST() const { return m_indexList; }

    // Full path of the table, and its file name without folder and extension.
    QString fullPath() const { return CDBFPATH + CNAME; }
    QString fileNameNoExt() const;

    DataFile* dataFile() const { return m_file.get(); }
    bool isOpen() const { return bool(m_file); }

    // Cursor in the controlling order, field access on the current record.
    void goTop();
    void skip(int64_t n = 1);
    bool eof() const;
    uint32_t recCount() const;
    int fieldCount() const;
    QVariant FIELDGET(const QString& name) const;
    bool FIELDPUT(const QString& name, const QVariant& value);
    bool FIELDPUT(int position, const QVariant& value);  // 1-based, as the table has it

    // Index: open the existing file or create it with the hatch-date key.
    void openOrCreateIndex(const DataFile::Progress& progress = {},
                           DataFile::IndexCheck check = DataFile::IndexCheck::AtOpen);
    bool reindex(const DataFile::Progress& progress = {});  // false when the rebuild failed
    void commit();
    void close();

protected:
    RKEDataServer(const char* serverName, const std::vector<FieldDescEntry>& desc, const QString& file,
                  std::optional<bool> shared, std::optional<bool> readOnly, const QStringList& driver);

private:
    const std::vector<FieldDescEntry>* m_desc;
    std::vector<QString> m_indexList;
    std::unique_ptr<DataFile> m_file;
    std::optional<ServerStatus> m_status;
};

class RKECOMSERVER : public RKEDataServer {
public:
    explicit RKECOMSERVER(const QString& file = {}, std::optional<bool> shared = {}, std::optional<bool> readOnly = {},
                          const QStringList& driver = {});
};

class RKEANALSERVER : public RKEDataServer {
public:
    explicit RKEANALSERVER(const QString& file = {}, std::optional<bool> shared = {}, std::optional<bool> readOnly = {},
                           const QStringList& driver = {});
};

}  // namespace brodex
