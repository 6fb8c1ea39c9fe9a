#pragma once
// The user table: PWDATAX.DBF and its index LOGNAMEX.NTX in the program
// folder, one record per account.
//
//   #  field       type width  meaning
//   1  LOGON_NAME  C    20     user name, upper case, padded with blanks
//   2  PASSWORD    C    20     clear text of an entry of an older installation;
//                              blank in every entry this program writes
//   3  PWHASH      C    128    salted hash of the password (users/pwhash.h);
//                              blank in an older entry
//
// LOGNAMEX.NTX: order LOGNAMEX, key LOGON_NAME as stored, ascending, unique
// (a name is reachable for the first record that has it).
//
// Writing: PWSERVER keeps the records in memory and writes them back only
// through the table driver's whole-file rewrite (new file beside the old one,
// flushed, renamed over it, then the index anew), so a crash leaves the old
// or the new table, never half of one. Creating and upgrading the table go
// through a new file that takes the table's name only once it is complete.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/dataservers.h"
#include "xbase/table.h"

namespace xbase {
class Index;
}

namespace brodex {

inline constexpr const char* kUserTableFile = "PWDATAX.DBF";
inline constexpr const char* kUserIndexFile = "LOGNAMEX.NTX";
inline constexpr const char* kUserIndexOrder = "LOGNAMEX";
inline constexpr const char* kUserIndexKey = "LOGON_NAME";

// The installation settings of the initial account, under the settings key:
// the user name, and the password hash in the PWHASH form (never the clear
// password).
inline constexpr const char* kValueInitialUser = "Kuser";
inline constexpr const char* kValueInitialHash = "Kphash";

QString userTablePath(const QString& programFolder);
QString userIndexPath(const QString& programFolder);

// The three fields of the table.
const std::vector<xbase::FieldDef>& userTableStruct();
// PWSERVER's field specifications PWSERVER_LOGON_NAME and PWSERVER_PASWORD.
const std::vector<FieldDescEntry>& pwServerFieldDesc();

struct InitialAccount {
    QString name;
    QByteArray passwordHash;
    // Both present and the hash readable.
    bool usable() const;
};
InitialAccount readInitialAccount();
// What an installer writes; returns the settings result code (0 success).
int writeInitialAccount(const QString& name, const QByteArray& passwordHash);

// Start-up check: creates the table when it is missing, brings a two-field
// table of an older installation up to three fields, rebuilds a missing
// index. Failures show "Dosya oluşturma hatası..." (no owner).
enum class PrepareOutcome { Ready, Created, Upgraded, IndexBuilt, CreateFailed, UpgradeFailed, Unreadable };
PrepareOutcome KONTPWDBF(const QString& programFolder);
// Creates the table with the initial account of the installation settings
// (none when they are missing) and its index.
bool CREAPWDBF(const QString& programFolder);

class PWSERVER {
public:
    // Opens the table exclusively with its index (order LOGNAMEX selected;
    // a missing or unreadable index is built anew). A table of an older
    // installation that could not be upgraded is opened read-only: its
    // accounts can log on, nothing is written.
    explicit PWSERVER(const QString& programFolder);
    ~PWSERVER();
    PWSERVER(const PWSERVER&) = delete;
    PWSERVER& operator=(const PWSERVER&) = delete;

    bool isOpen() const { return bool(m_table); }
    bool writable() const { return isOpen() && m_fHash >= 0; }
    uint32_t recordCount() const;
    // Records that are not marked deleted.
    int accountCount() const;

    // Positions on the account of the name as typed (upper-cased, cut to 20,
    // trailing blanks ignored); a name stored by an older installation with
    // the plain I is found when typed with i. Returns its record number, 0
    // (no account) when there is none.
    uint32_t findAccount(const QString& typedName);
    // Record number of the account that holds exactly this stored name, 0 for none.
    uint32_t accountNamed(const QByteArray& storedName) const;
    bool goTo(uint32_t recno);
    uint32_t recNo() const { return m_current; }

    // The positioned account.
    QString LOGON_NAME() const;  // as stored, trailing blanks removed
    QString PASSWORD() const;    // clear text of an older entry
    QByteArray PWHASH() const;   // trailing blanks removed
    bool isLegacy() const;       // PWHASH blank
    bool verifyPassword(const QString& typed) const;
    // The stored hash uses fewer iterations than hashes written now.
    bool needsRehash() const;

    // Changes of the positioned account, kept until commit().
    bool setPassword(const QString& typed);
    bool setName(const QString& typed);
    // Stores a hash made elsewhere (the installer's), PASSWORD blanked.
    bool setPasswordHash(const QByteArray& hash);
    // Appends a blank record and positions on it.
    bool addAccount();

    // Writes the changes (whole-file rewrite, index anew). True when there
    // was nothing to write or it was written.
    bool commit();
    // Closes without writing what was not committed.
    void close();

private:
    char* record(uint32_t recno);
    const char* record(uint32_t recno) const;
    QByteArray field(uint32_t recno, int f) const;
    void putField(uint32_t recno, int f, const QByteArray& bytes);
    uint32_t lookUp(const QByteArray& storedName) const;

    std::unique_ptr<xbase::Table> m_table;
    std::shared_ptr<xbase::Index> m_index;
    std::string m_records;  // all records, deletion flag + fields each
    int m_recordLength = 0;
    int m_fName = -1, m_fPassword = -1, m_fHash = -1;
    uint32_t m_current = 0;
    bool m_dirty = false;
};

}  // namespace brodex
