#include "help/chmfile.h"

#include <chm_lib.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <algorithm>
#include <cstring>
#include <vector>

#include "help/helptext.h"

namespace brodex::help {

namespace {

// #SYSTEM: a 4-byte version, then records of a 2-byte code, a 2-byte length
// and that many bytes of data (little endian). The codes we read:
constexpr quint16 kSysContents = 0;  // the contents sitemap (.hhc), a zero-ended name
constexpr quint16 kSysIndex = 1;     // the keyword index (.hhk)
constexpr quint16 kSysDefault = 2;   // the default page
constexpr quint16 kSysTitle = 3;     // the title

quint16 le16(const char* p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }
quint32 le32(const char* p) { return quint32(le16(p)) | (quint32(le16(p + 2)) << 16); }
quint64 le64(const char* p) { return quint64(le32(p)) | (quint64(le32(p + 4)) << 32); }

// The compressed section's own objects. chmlib divides by values read from
// them without looking (a block length of 0, a reset block count of 0) and
// sizes its buffers by the block length: they are checked here first.
constexpr const char* kResetTable =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";
constexpr const char* kControlData = "::DataSpace/Storage/MSCompressed/ControlData";
constexpr const char* kContent = "::DataSpace/Storage/MSCompressed/Content";
// Reset table: version u32, block count u32, (u32), table offset u32,
// uncompressed length u64, compressed length u64, block length u64.
constexpr int kResetTableLength = 0x28;
constexpr int kResetTableBlockLength = 0x20;
// Control data: size u32, "LZXC", version u32, reset interval u32, window
// size u32, windows per reset u32.
constexpr int kControlDataLength = 0x18;
// A block is 32 KiB in every file we know; far larger ones are refused.
constexpr quint64 kMaxBlockLength = 1 << 20;

// The archive's directory, read before chmlib sees the file:
//   ITSF header  0x04 u32 version, 0x48 u64 directory offset, 0x50 u64 directory
//                length, 0x58 u64 content offset (version 3)
//   ITSP header  (at the directory offset) 0x08 u32 header length,
//                0x10 u32 chunk length, 0x2C u32 chunk count
//                0x1C i32 index root chunk, 0x20 i32 first listing chunk
//   chunks       after the ITSP header. A listing ("PMGL"): 0x04 u32 free
//                space, 0x10 i32 next listing chunk, entries from 0x14: name
//                length, name, section, offset, length. An index ("PMGI"):
//                0x04 u32 free space, entries from 0x08: name length, name,
//                chunk below. Numbers in entries take 7 bits a byte, the high
//                bit set on all but the last.
// chmlib takes any section number but 0 for the compressed one and then
// divides by block values it has not read yet: an entry naming a section
// other than 0 or 1 makes the archive damaged. So do absurd chunk lengths,
// and links between chunks that point outside the directory or go round in
// a circle (chmlib would follow them for ever).
constexpr qint64 kItsfLength = 0x60;
constexpr int kItsfDirectoryOffset = 0x48;
constexpr quint32 kMinChunk = 0x20;
constexpr quint32 kMaxChunk = 0x10000;
constexpr quint32 kMaxChunks = 0x10000;
constexpr int kPmglHeader = 0x14;
constexpr int kPmgiHeader = 0x08;

// A number of an entry as chmlib reads it: as many bytes as have the high
// bit set, then one without, the value wrapping at 64 bits. False when it
// runs past `end` (chmlib would read on past its buffer).
bool readEncInt(const char* p, qsizetype end, qsizetype& at, quint64& value) {
    value = 0;
    while (at < end) {
        const quint8 b = quint8(p[at++]);
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    return false;
}

struct Entry {
    quint64 section = 0, offset = 0, length = 0;
};

// Reads the directory; false when it is unsound as above. The entries of the
// compressed section's own objects go into *special (by name).
bool readDirectory(QFile& file, QHash<QByteArray, QList<Entry>>* special, quint64* dataOffset) {
    if (!file.seek(0)) return false;
    const QByteArray head = file.read(kItsfLength);
    if (head.size() != kItsfLength) return false;
    const quint64 dirOffset = le64(head.constData() + kItsfDirectoryOffset);
    const quint64 dirLength = le64(head.constData() + kItsfDirectoryOffset + 8);
    // Version 3 names where the content starts; version 2 has it after the directory.
    *dataOffset =
        le32(head.constData() + 4) >= 3 ? le64(head.constData() + kItsfDirectoryOffset + 16) : dirOffset + dirLength;
    if (dirOffset > quint64(file.size()) || !file.seek(qint64(dirOffset))) return false;
    const QByteArray itsp = file.read(0x54);
    if (itsp.size() != 0x54 || !itsp.startsWith("ITSP")) return false;
    const quint32 headerLength = le32(itsp.constData() + 0x08);
    const quint32 chunk = le32(itsp.constData() + 0x10);
    const quint32 chunks = le32(itsp.constData() + 0x2C);
    if (chunk < kMinChunk || chunk > kMaxChunk || chunks > kMaxChunks || headerLength > kMaxChunk) return false;
    const quint64 first = dirOffset + headerLength;
    if (quint64(chunks) * chunk > quint64(file.size())) return false;
    // Each chunk: its kind and the chunks it points to (a listing chunk its
    // next one, an index chunk those below it).
    enum Kind : quint8 { Other, Listing, Index };
    std::vector<Kind> kinds(chunks, Other);
    std::vector<qint32> next(chunks, -1);
    std::vector<std::vector<quint32>> below(chunks);
    auto inRange = [&](qint64 page) { return page >= 0 && page < qint64(chunks); };
    for (quint32 i = 0; i < chunks; ++i) {
        const quint64 at = first + quint64(i) * chunk;
        if (at + chunk > quint64(file.size()) || !file.seek(qint64(at))) break;  // chmlib finds no more either
        const QByteArray c = file.read(chunk);
        if (c.size() != qsizetype(chunk)) break;
        const bool listing = c.startsWith("PMGL");
        if (!listing && !c.startsWith("PMGI")) continue;
        kinds[i] = listing ? Listing : Index;
        const int header = listing ? kPmglHeader : kPmgiHeader;
        const quint32 freeSpace = le32(c.constData() + 4);
        if (freeSpace > chunk - quint32(header)) return false;
        if (listing) next[i] = qint32(le32(c.constData() + 0x10));
        const qsizetype end = qsizetype(chunk - freeSpace);
        qsizetype pos = header;
        while (pos < end) {
            quint64 nameLength = 0;
            Entry e;
            if (!readEncInt(c.constData(), end, pos, nameLength) || nameLength > quint64(end - pos)) return false;
            const QByteArray name = c.mid(pos, qsizetype(nameLength));
            pos += qsizetype(nameLength);
            if (!listing) {
                quint64 page = 0;
                if (!readEncInt(c.constData(), end, pos, page)) return false;
                if (!inRange(qint64(page)) || page == i) return false;
                below[i].push_back(quint32(page));
                continue;
            }
            if (!readEncInt(c.constData(), end, pos, e.section) || !readEncInt(c.constData(), end, pos, e.offset) ||
                !readEncInt(c.constData(), end, pos, e.length))
                return false;
            if (e.section > 1) return false;
            // chmlib finds names without regard to case.
            for (const char* wanted : {kResetTable, kControlData, kContent})
                if (name.compare(wanted, Qt::CaseInsensitive) == 0) (*special)[wanted].append(e);
        }
    }
    // chmlib lists the names by following the listing chunks from the first
    // one until -1: the chain must end.
    const qint32 firstListing = qint32(le32(itsp.constData() + 0x20));
    std::vector<bool> seen(chunks, false);
    for (qint32 page = firstListing; page != -1;) {
        if (!inRange(page) || seen[size_t(page)]) return false;
        seen[size_t(page)] = true;
        if (kinds[size_t(page)] != Listing) break;
        page = next[size_t(page)];
    }
    // It finds a name by going down the index chunks from the root: no index
    // chunk may lead back to itself (checked without recursion: the index
    // chunks are taken away leaf first; what remains is a cycle).
    const qint32 root = qint32(le32(itsp.constData() + 0x1C));
    if (root != -1 && !inRange(root)) return false;
    std::vector<quint32> pending(chunks, 0);
    std::vector<std::vector<quint32>> above(chunks);
    for (quint32 i = 0; i < chunks; ++i)
        for (quint32 j : below[i])
            if (kinds[j] == Index) {
                ++pending[i];
                above[j].push_back(i);
            }
    std::vector<quint32> ready;
    quint32 indexChunks = 0;
    for (quint32 i = 0; i < chunks; ++i) {
        if (kinds[i] != Index) continue;
        ++indexChunks;
        if (pending[i] == 0) ready.push_back(i);
    }
    quint32 removed = 0;
    while (!ready.empty()) {
        const quint32 j = ready.back();
        ready.pop_back();
        ++removed;
        for (quint32 i : above[j])
            if (--pending[i] == 0) ready.push_back(i);
    }
    if (removed != indexChunks) return false;
    return true;
}

// chmlib reads the compressed section's reset table and control data as it
// opens the file and divides by what they hold, whether they made sense to it
// or not. Where it would use them, they must be sound: a reset table of
// version 2 with a block length of 1 byte to 1 MiB, control data "LZXC" with
// a window its decoder takes and a reset block count that is not 0.
bool compressedSectionIsSound(QFile& file) {
    QHash<QByteArray, QList<Entry>> special;
    quint64 dataOffset = 0;
    if (!readDirectory(file, &special, &dataOffset)) return false;
    // chmlib leaves compression off unless all three are there, uncompressed.
    for (const char* name : {kResetTable, kControlData, kContent}) {
        const QList<Entry> found = special.value(name);
        if (found.isEmpty()) return true;
        for (const Entry& e : found)
            if (e.section != 0) return true;
    }
    auto objectBytes = [&](const Entry& e, qint64 length) {
        if (e.length < quint64(length) || dataOffset > quint64(file.size()) ||
            e.offset > quint64(file.size()) - dataOffset || !file.seek(qint64(dataOffset + e.offset)))
            return QByteArray();
        const QByteArray b = file.read(length);
        return b.size() == length ? b : QByteArray();
    };
    for (const Entry& r : special.value(kResetTable)) {
        const QByteArray reset = objectBytes(r, kResetTableLength);
        if (reset.isEmpty() || le32(reset.constData()) != 2) continue;  // chmlib leaves compression off
        const quint64 blockLength = le64(reset.constData() + kResetTableBlockLength);
        if (blockLength == 0 || blockLength > kMaxBlockLength) return false;
    }
    for (const Entry& c : special.value(kControlData)) {
        const QByteArray control = objectBytes(c, kControlDataLength);
        if (control.isEmpty() || control.mid(4, 4) != "LZXC") return false;
        // As chmlib reckons them, in 32 bits.
        quint32 resetInterval = le32(control.constData() + 12);
        quint32 windowSize = le32(control.constData() + 16);
        const quint32 windowsPerReset = le32(control.constData() + 20);
        if (le32(control.constData() + 8) == 2) {
            resetInterval *= 0x8000u;
            windowSize *= 0x8000u;
        }
        if (windowSize < 2 || resetInterval == 0 || resetInterval % (windowSize / 2) != 0) return false;
        if (resetInterval / (windowSize / 2) * windowsPerReset == 0) return false;
        // Its LZX decoder takes windows of 2^15 to 2^21 bytes, by the lowest bit set.
        const quint32 lowest = windowSize & (~windowSize + 1);
        if (lowest < (1u << 15) || lowest > (1u << 21)) return false;
    }
    return true;
}

// A zero-ended name of a record, read as the help file's text.
QString recordText(const QByteArray& data) {
    const qsizetype end = data.indexOf('\0');
    return decodeText(end < 0 ? data : data.left(end)).trimmed();
}

int collectName(chmFile*, chmUnitInfo* ui, void* context) {
    auto* names = static_cast<QStringList*>(context);
    if (names->size() >= ChmFile::kMaxFiles) return CHM_ENUMERATOR_SUCCESS;
    const QByteArray raw(ui->path, qsizetype(strnlen(ui->path, sizeof ui->path)));
    // Internal objects (#SYSTEM, $FIftiMain, ::DataSpace...) and folders are not topics.
    if (raw.isEmpty() || raw.endsWith('/') || raw.startsWith("/#") || raw.startsWith("/$") || raw.startsWith("::"))
        return CHM_ENUMERATOR_CONTINUE;
    names->append(decodeText(raw));
    return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

ChmFile::~ChmFile() { close(); }

void ChmFile::close() {
    if (m_file) chm_close(m_file);
    m_file = nullptr;
    m_path.clear();
    m_contents.clear();
    m_index.clear();
    m_defaultTopic.clear();
    m_title.clear();
}

bool ChmFile::open(const QString& path, QString* error) {
    close();
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (error) *error = QStringLiteral("missing");
        return false;
    }
    // An archive has a 0x38-byte header starting with "ITSF" at least.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.read(4) != "ITSF" || info.size() < 0x60 || !compressedSectionIsSound(f)) {
        if (error) *error = QStringLiteral("damaged");
        return false;
    }
    f.close();
    m_file = chm_open(QFile::encodeName(path).constData());
    if (!m_file) {
        if (error) *error = QStringLiteral("damaged");
        return false;
    }
    m_path = path;
    readSystem();
    if (m_contents.isEmpty() || m_index.isEmpty()) {
        for (const QString& name : files()) {
            if (m_contents.isEmpty() && name.endsWith(QLatin1String(".hhc"), Qt::CaseInsensitive)) m_contents = name;
            if (m_index.isEmpty() && name.endsWith(QLatin1String(".hhk"), Qt::CaseInsensitive)) m_index = name;
        }
    }
    return true;
}

void ChmFile::readSystem() {
    const std::optional<QByteArray> sys = read(QStringLiteral("/#SYSTEM"));
    if (!sys || sys->size() < 4) return;
    const char* p = sys->constData();
    qsizetype at = 4;
    while (at + 4 <= sys->size()) {
        const quint16 code = le16(p + at);
        const quint16 len = le16(p + at + 2);
        at += 4;
        if (len > sys->size() - at) break;  // a record running past the end: stop
        const QByteArray data = sys->mid(at, len);
        at += len;
        auto asPath = [&] {
            const QString t = recordText(data);
            return t.isEmpty() ? QString() : normaliseTopicPath(t);
        };
        switch (code) {
            case kSysContents:
                m_contents = asPath();
                break;
            case kSysIndex:
                m_index = asPath();
                break;
            case kSysDefault:
                m_defaultTopic = asPath();
                break;
            case kSysTitle:
                m_title = recordText(data);
                break;
            default:
                break;
        }
    }
}

QStringList ChmFile::files() const {
    QStringList names;
    if (!m_file) return names;
    chm_enumerate(m_file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectName, &names);
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

bool resolve(chmFile* file, const QString& path, chmUnitInfo* ui) {
    if (!file) return false;
    // The archive's own objects ("/#SYSTEM", "/$WWKeywordLinks/...") are named
    // as they are; a topic link is normalised and loses its "#anchor".
    QString p = path;
    if (!path.startsWith(QLatin1String("/#")) && !path.startsWith(QLatin1String("/$"))) {
        p = normaliseTopicPath(path);
        const qsizetype hash = p.indexOf(QLatin1Char('#'));
        if (hash >= 0) p.truncate(hash);
    }
    // Names are stored as UTF-8.
    const QByteArray name = p.toUtf8();
    if (name.size() > CHM_MAX_PATHLEN || name.contains('\0')) return false;
    return chm_resolve_object(file, name.constData(), ui) == CHM_RESOLVE_SUCCESS;
}

}  // namespace

bool ChmFile::contains(const QString& path) const {
    chmUnitInfo ui{};
    return resolve(m_file, path, &ui);
}

std::optional<QByteArray> ChmFile::read(const QString& path) const {
    chmUnitInfo ui{};
    if (!resolve(m_file, path, &ui)) return std::nullopt;
    if (ui.length > quint64(kMaxObjectSize) || (ui.space != 0 && ui.space != 1)) return std::nullopt;
    QByteArray data(qsizetype(ui.length), Qt::Uninitialized);
    if (ui.length == 0) return data;
    const LONGINT64 got =
        chm_retrieve_object(m_file, &ui, reinterpret_cast<unsigned char*>(data.data()), 0, LONGINT64(ui.length));
    if (got != LONGINT64(ui.length)) return std::nullopt;
    return data;
}

QString normaliseTopicPath(const QString& link) {
    QString s = link.trimmed();
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype sep = s.indexOf(QLatin1String("::"));
    if (sep >= 0) s = s.mid(sep + 2);
    QString anchor;
    const qsizetype hash = s.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        anchor = s.mid(hash);
        s.truncate(hash);
    }
    QStringList out;
    for (const QString& part : s.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            if (!out.isEmpty()) out.removeLast();
            continue;
        }
        out.append(part);
    }
    return QLatin1Char('/') + out.join(QLatin1Char('/')) + anchor;
}

}  // namespace brodex::help
