/*
 * Pulls one named stream out of an OLE compound file, and builds the smallest such file around a
 * single stream. ReadStream checks the header and sector size, then readFat gathers the allocation
 * table from the header's list and the DIFAT chain. readChain then follows chains in that table to
 * fetch the directory and, depending on the entry's size against the header's cutoff, either the
 * stream's own sectors or its 64-byte pieces of the mini stream. Each failure sets Reader::error
 * and returns false, so ReadStream passes the reason on without exceptions.
 */
#include "data/spreadsheet/CompoundFile.h"

#include <QtEndian>
#include <cstring>

namespace CompoundFile {

namespace {

const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Allocation table entry values: a free sector, the end of a chain, and a sector that holds the
// table itself; kNoStream marks a directory link that points to no entry.
constexpr quint32 kFreeSect = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSect = 0xFFFFFFFD;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kHeaderSize = 512;
constexpr int kDirEntrySize = 128;
// Streams below this size live in the mini stream; the writer puts it into its header and pads
// every stream past it.
constexpr quint32 kMiniCutoff = 4096;

quint16 U16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 U32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
void Put16(QByteArray& b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void Put32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// Holds the file by reference, so the QByteArray given to ReadStream must outlive it; fat is
// filled once by readFat and must be there before any readChain.
struct Reader {
    const QByteArray& file;
    qsizetype sectorSize = 512;
    QVector<quint32> fat;
    QString error;

    bool fail(const QString& why) { error = why; return false; }

    // The header fills the first sector-sized block; sector 0 follows it.
    qsizetype sectorCount() const { return (file.size() - 1) / sectorSize; }

    // Sector n starts at (n + 1) * sectorSize, after the header block. With 512-byte sectors and a
    // 2100-byte file, sectorCount is 2099 / 512 = 4; sector 3 starts at 2048 with only 52 bytes
    // left, so it is padded with zeros to 512.
    bool readSector(quint32 sector, QByteArray& out)
    {
        const qsizetype at = qsizetype(sector + 1) * sectorSize;
        if (sector >= quint32(sectorCount()) || at >= file.size())
            return fail(QStringLiteral("sector %1 lies outside the file").arg(sector));
        out = file.mid(at, sectorSize);
        if (out.size() < sectorSize) out.append(QByteArray(sectorSize - out.size(), '\0'));   // short last sector
        return true;
    }

    // The sectors of a chain in the allocation table; a loop or an entry out of range is damage.
    bool chain(const QVector<quint32>& table, quint32 start, QVector<quint32>& out)
    {
        out.clear();
        // Each entry names the next sector. Checking s before it is pushed keeps table[s] in range
        // on the next step, and a chain longer than the table must revisit a sector.
        for (quint32 s = start; s != kEndOfChain; s = table[s]) {
            if (s >= quint32(table.size())) return fail(QStringLiteral("broken sector chain"));
            if (out.size() >= table.size()) return fail(QStringLiteral("sector chain loops"));
            out.push_back(s);
        }
        return true;
    }

    bool readChain(quint32 start, QByteArray& out)
    {
        QVector<quint32> sectors;
        if (!chain(fat, start, sectors)) return false;
        out.clear();
        out.reserve(sectors.size() * sectorSize);
        QByteArray sector;
        for (quint32 s : sectors) {
            if (!readSector(s, sector)) return false;
            out.append(sector);
        }
        return true;
    }

    bool readFat()
    {
        // The header gives the count of FAT sectors at 44 and lists up to 109 of their numbers
        // from 76; only as many as the count are taken.
        const quint32 fatSectors = U32(file, 44);
        QVector<quint32> fatSectorIds;
        for (int i = 0; i < 109 && quint32(fatSectorIds.size()) < fatSectors; ++i) fatSectorIds.push_back(U32(file, 76 + 4 * i));
        // Further FAT sector numbers sit in the DIFAT chain.
        quint32 difat = U32(file, 68);
        // Each DIFAT sector holds sectorSize / 4 - 1 FAT sector numbers, 127 with 512-byte
        // sectors; its last four bytes give the next DIFAT sector.
        const qsizetype perDifat = sectorSize / 4 - 1;
        QByteArray sector;
        // guard caps the walk at the number of sectors in the file, so a DIFAT chain that loops
        // ends as damage instead of running forever.
        for (int guard = 0; quint32(fatSectorIds.size()) < fatSectors && difat != kEndOfChain && difat != kFreeSect; ++guard) {
            if (guard > sectorCount() || !readSector(difat, sector)) return fail(QStringLiteral("broken DIFAT"));
            for (qsizetype i = 0; i < perDifat && quint32(fatSectorIds.size()) < fatSectors; ++i)
                fatSectorIds.push_back(U32(sector, 4 * i));
            difat = U32(sector, 4 * perDifat);
        }
        if (quint32(fatSectorIds.size()) < fatSectors) return fail(QStringLiteral("the allocation table is incomplete"));
        // The table is every FAT sector's entries in order, so entry i of fat describes sector i.
        for (quint32 id : fatSectorIds) {
            if (!readSector(id, sector)) return false;
            for (qsizetype i = 0; i < sectorSize / 4; ++i) fat.push_back(U32(sector, 4 * i));
        }
        return true;
    }
};

} // namespace

bool HasSignature(const QByteArray& head)
{
    return head.size() >= 8 && std::memcmp(head.constData(), kSignature, 8) == 0;
}

bool ReadStream(const QByteArray& file, const QStringList& names, QByteArray& stream, QString& error)
{
    Reader r{file};
    auto failed = [&] { error = r.error; return false; };
    // A file shorter than the header cannot hold the fields read below, so it is refused before
    // any offset is used.
    if (file.size() < kHeaderSize || !HasSignature(file)) { error = QStringLiteral("not a compound file"); return false; }
    const quint16 shift = U16(file, 30);
    // The sector size is 2 to the power of the value at 30: 512 bytes for 9, 4096 for 12; no other
    // value is accepted.
    if (shift != 9 && shift != 12) { error = QStringLiteral("unknown sector size"); return false; }
    r.sectorSize = qsizetype(1) << shift;
    if (!r.readFat()) return failed();

    QByteArray directory;
    // The directory is an ordinary chain starting at the sector named at 48; its 128-byte entries
    // are scanned in order.
    if (!r.readChain(U32(file, 48), directory)) return failed();

    // The root entry (always the first) owns the mini stream.
    if (directory.size() < kDirEntrySize || directory[66] != 5) { error = QStringLiteral("no root entry"); return false; }
    // The cutoff comes from this file's header rather than kMiniCutoff, so each file is read by
    // its own rule.
    const quint32 cutoff = U32(file, 56);
    for (qsizetype at = 0; at + kDirEntrySize <= directory.size(); at += kDirEntrySize) {
        if (directory[at + 66] != 2) continue;   // streams only
        // The name length at 64 is in bytes and counts the terminating zero; it is clamped to the
        // 64-byte name field before the UTF-16 text is read.
        const int nameBytes = qBound(0, int(U16(directory, at + 64)), 64);
        QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(directory.constData() + at), nameBytes / 2);
        while (name.endsWith(QChar(0))) name.chop(1);
        // The first stream entry in directory order whose name matches any of names is taken;
        // later matches are never looked at.
        if (!names.contains(name, Qt::CaseInsensitive)) continue;

        const quint32 start = U32(directory, at + 116);
        const quint32 size = U32(directory, at + 120);
        QByteArray data;
        // With a cutoff of 4096, a 5000-byte stream is read from regular sectors and a 3000-byte
        // one from the mini stream.
        if (size >= cutoff) {
            if (!r.readChain(start, data)) return failed();
        } else {
            QByteArray miniStream, miniFatBytes;
            // The mini stream is the root entry's regular chain, starting at 116 of the first
            // entry, and the mini FAT is a regular chain named at 60 of the header.
            if (!r.readChain(U32(directory, 116), miniStream)) return failed();
            if (!r.readChain(U32(file, 60), miniFatBytes)) return failed();
            QVector<quint32> miniFat;
            for (qsizetype i = 0; i + 4 <= miniFatBytes.size(); i += 4) miniFat.push_back(U32(miniFatBytes, i));
            QVector<quint32> sectors;
            if (!r.chain(miniFat, start, sectors)) return failed();
            for (quint32 s : sectors) {
                // Mini sector s covers bytes s * 64 to s * 64 + 63 of the mini stream; one
                // reaching past its end is damage.
                if (qsizetype(s + 1) * 64 > miniStream.size()) { error = QStringLiteral("mini sector outside the mini stream"); return false; }
                data.append(miniStream.constData() + qsizetype(s) * 64, 64);
            }
        }
        // Chains hold whole sectors, so a sound stream yields at least size bytes; the slack of
        // its last sector is cut off.
        if (data.size() < qsizetype(size)) { error = QStringLiteral("stream %1 is cut short").arg(name); return false; }
        data.truncate(size);
        stream = data;
        return true;
    }
    error = QStringLiteral("no stream named %1").arg(names.join(QStringLiteral(" or ")));
    return false;
}

// With 100 bytes of data the body is padded to 4608 bytes, nine sectors. One FAT sector maps 128
// sectors, enough for itself, the directory and those nine, so sector 0 is the FAT, 1 the
// directory and 2 to 10 the stream.
QByteArray WriteSingleStream(const QString& name, const QByteArray& data)
{
    constexpr int ss = 512;
    constexpr int perFat = ss / 4;
    QByteArray body = data;
    const qsizetype regularMinimum = kMiniCutoff + ss;   // strictly above the cutoff, whatever a reader compares
    if (body.size() < regularMinimum) body.append(QByteArray(regularMinimum - body.size(), '\0'));
    // Rounds the body up to whole sectors; the size written into the directory entry is this
    // padded size, so the zeros belong to the stream.
    if (body.size() % ss) body.append(QByteArray(ss - body.size() % ss, '\0'));
    const qsizetype streamSectors = body.size() / ss;

    // Sectors: FAT sectors first, then the directory, then the stream.
    qsizetype fatSectors = 1;
    while (fatSectors * perFat < fatSectors + 1 + streamSectors) ++fatSectors;
    // The loop above grows the FAT until its 128 entries per sector cover the FAT sectors
    // themselves, the directory and every stream sector.
    Q_ASSERT(fatSectors <= 109);   // a workbook of up to about 7 MB; no DIFAT needed
    const quint32 dirSector = quint32(fatSectors);
    const quint32 firstData = dirSector + 1;

    QByteArray out(kHeaderSize, '\0');
    std::memcpy(out.data(), kSignature, 8);
    Put16(out, 24, 0x003E);
    Put16(out, 26, 3);
    Put16(out, 28, 0xFFFE);
    // The sector shift 9 at 30 is what ReadStream turns into 512-byte sectors; the mini FAT and
    // DIFAT starts below are end of chain since neither is written.
    Put16(out, 30, 9);
    Put16(out, 32, 6);
    Put32(out, 44, quint32(fatSectors));
    Put32(out, 48, dirSector);
    Put32(out, 56, kMiniCutoff);
    Put32(out, 60, kEndOfChain);
    Put32(out, 68, kEndOfChain);
    // The header's 109 FAT slots name sectors 0 to fatSectors - 1 and mark the rest free.
    for (int i = 0; i < 109; ++i) Put32(out, 76 + 4 * i, i < fatSectors ? quint32(i) : kFreeSect);

    // Filled with 0xFF so every unused entry reads as free; FAT sectors are marked as such, the
    // directory is a one-sector chain and the stream sectors link each to the next.
    QByteArray fat(fatSectors * ss, '\xFF');
    for (qsizetype i = 0; i < fatSectors; ++i) Put32(fat, 4 * i, kFatSect);
    Put32(fat, 4 * dirSector, kEndOfChain);
    for (qsizetype i = 0; i < streamSectors; ++i)
        Put32(fat, 4 * (firstData + i), i + 1 < streamSectors ? quint32(firstData + i + 1) : kEndOfChain);
    out.append(fat);

    QByteArray dir(ss, '\0');
    // Four 128-byte entries fill the directory sector. The name is cut to 31 characters so it fits
    // the 64-byte field with its terminating zero, already there in the zeroed buffer; the length
    // written counts that zero.
    auto entry = [&](int index, const QString& entryName, char type, quint32 child, quint32 start, quint32 size) {
        const qsizetype at = qsizetype(index) * kDirEntrySize;
        const QString n = entryName.left(31);
        std::memcpy(dir.data() + at, n.utf16(), n.size() * 2);
        Put16(dir, at + 64, quint16((n.size() + 1) * 2));
        dir[at + 66] = type;
        dir[at + 67] = 1;   // black
        Put32(dir, at + 68, kNoStream);
        Put32(dir, at + 72, kNoStream);
        Put32(dir, at + 76, child);
        Put32(dir, at + 116, start);
        Put32(dir, at + 120, size);
    };
    // The root's child is entry 1, the stream; its end-of-chain start and size 0 give it no mini
    // stream.
    entry(0, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    entry(1, name, 2, kNoStream, firstData, quint32(body.size()));
    // Entries 2 and 3 stay empty, but their links are set to no entry rather than left as zero,
    // which would name entry 0.
    for (int i = 2; i < ss / kDirEntrySize; ++i) {
        const qsizetype at = qsizetype(i) * kDirEntrySize;
        Put32(dir, at + 68, kNoStream);
        Put32(dir, at + 72, kNoStream);
        Put32(dir, at + 76, kNoStream);
    }
    out.append(dir);
    out.append(body);
    return out;
}

} // namespace CompoundFile
