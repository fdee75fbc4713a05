// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/journal_record.h"

#include "common/core/path_text.h"
#include "tagstore/avi_reader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <array>

namespace qm::undo {

namespace {

using qm::common::BatchOutcome;
using qm::tagstore::TagStamp;

constexpr char kMagic[] = "QMJRNL\r\n"; // the line end shows a text-mode copy at once
constexpr qsizetype kMagicSize = 8;
// 2: the header gives the number of tag fields each set of texts holds (version 1: six).
// 3: each frame checks its length too; the end record says whether the journal failed.
// 4: each file record ends with the CSET chunk that marked the old items.
constexpr quint32 kVersion = 4;
constexpr quint32 kFieldsOfVersion1 = 6;
// More fields than any program of ours knows: a damaged header.
constexpr quint32 kMaxFields = 64;
// Length and payload checksum; from version 3 a checksum of the length between them.
constexpr qsizetype kMaxFrameBytes = 12;

constexpr qsizetype FrameBytes(quint32 version)
{
    return version >= 3 ? 12 : 8;
}
constexpr quint32 kMaxPathBytes = 1U << 20;
// Texts the batch itself writes (its summary, a reason) are cut to this many units.
constexpr qsizetype kMaxOwnTextUnits = 1 << 18;
constexpr qint64 kMaxFiles = 10'000'000;

enum class RecordType : quint8
{
    Header = 1,
    File = 2,
    Ready = 3,
    Outcome = 4,
    End = 5,
};

// The outcome as stored; BatchOutcome's own numbers may change.
constexpr std::array<BatchOutcome, 5> kOutcomes = {
    BatchOutcome::Written, BatchOutcome::Unchanged, BatchOutcome::Refused,
    BatchOutcome::ChangedSinceRead, BatchOutcome::Failed};

quint8 OutcomeCode(BatchOutcome outcome)
{
    for (std::size_t i = 0; i < kOutcomes.size(); ++i) {
        if (kOutcomes[i] == outcome) {
            return static_cast<quint8>(i + 1);
        }
    }
    return 0;
}

quint32 Crc32(const char *data, qsizetype size)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFU;
    for (qsizetype i = 0; i < size; ++i) {
        crc = table[(crc ^ static_cast<quint8>(data[i])) & 0xFFU] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFU;
}

class RecordWriter
{
public:
    explicit RecordWriter(RecordType type) { U8(static_cast<quint8>(type)); }

    void U8(quint8 value) { m_bytes.append(static_cast<char>(value)); }
    void U32(quint32 value)
    {
        char le[4];
        qToLittleEndian(value, le);
        m_bytes.append(le, 4);
    }
    void U64(quint64 value)
    {
        char le[8];
        qToLittleEndian(value, le);
        m_bytes.append(le, 8);
    }
    void Bytes(const QByteArray &bytes)
    {
        U32(static_cast<quint32>(bytes.size()));
        m_bytes.append(bytes);
    }
    void Bytes(const std::string &bytes)
    {
        U32(static_cast<quint32>(bytes.size()));
        m_bytes.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    // UTF-16 as it is: a value read from a file may hold what UTF-8 cannot carry.
    void Text(const QString &text)
    {
        U32(static_cast<quint32>(text.size()));
        for (const QChar c : text) {
            char le[2];
            qToLittleEndian(c.unicode(), le);
            m_bytes.append(le, 2);
        }
    }
    void Texts(const TagTexts &texts)
    {
        for (const QString &text : texts) {
            Text(text);
        }
    }
    void Stamp(const std::optional<TagStamp> &stamp)
    {
        U8(stamp ? 1 : 0);
        if (stamp) {
            U64(stamp->device);
            U64(stamp->inode);
            U64(stamp->size);
            U64(static_cast<quint64>(stamp->mtimeNs));
            U64(stamp->checksum);
        }
    }

    qsizetype PayloadSize() const { return m_bytes.size(); }

    /// The record framed: payload length, the length's checksum, the payload's, the payload.
    /// A length damaged into one that runs past the end is not taken for a cut.
    QByteArray Framed() const
    {
        QByteArray out;
        out.reserve(kMaxFrameBytes + m_bytes.size());
        char le[4];
        qToLittleEndian(static_cast<quint32>(m_bytes.size()), le);
        out.append(le, 4);
        qToLittleEndian(Crc32(le, 4), le);
        out.append(le, 4);
        qToLittleEndian(Crc32(m_bytes.constData(), m_bytes.size()), le);
        out.append(le, 4);
        out.append(m_bytes);
        return out;
    }

private:
    QByteArray m_bytes;
};

// Reads a record's payload; any read past its end fails the whole record.
class RecordReader
{
public:
    /// `fields`: the texts in each set (see Texts()).
    RecordReader(const char *data, qsizetype size, quint32 fields)
        : m_data(data), m_left(size), m_fields(fields)
    {}

    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_ok && m_left == 0; }

    quint8 U8() { return Take(1) ? static_cast<quint8>(m_data[-1]) : 0; }
    quint32 U32() { return Take(4) ? qFromLittleEndian<quint32>(m_data - 4) : 0; }
    quint64 U64() { return Take(8) ? qFromLittleEndian<quint64>(m_data - 8) : 0; }
    QByteArray Bytes(quint32 maximum)
    {
        const quint32 size = U32();
        if (size > maximum || !Take(size)) {
            m_ok = false;
            return {};
        }
        return QByteArray(m_data - size, size);
    }
    QString Text()
    {
        const quint32 count = U32();
        if (count > kMaxJournalTextUnits || !Take(qsizetype(count) * 2)) {
            m_ok = false;
            return {};
        }
        QString text(count, Qt::Uninitialized);
        const char *at = m_data - qsizetype(count) * 2;
        for (quint32 i = 0; i < count; ++i) {
            text[i] = QChar(qFromLittleEndian<quint16>(at + 2 * i));
        }
        return text;
    }
    /// One text per field the journal knows, in field order; fields this program knows and
    /// the journal does not were not part of its batch and stay empty.
    TagTexts Texts()
    {
        TagTexts texts;
        for (quint32 field = 0; field < m_fields; ++field) {
            QString text = Text();
            if (field < texts.size()) {
                texts[field] = std::move(text);
            }
        }
        return texts;
    }
    std::optional<TagStamp> Stamp()
    {
        const quint8 present = U8();
        if (present > 1) {
            m_ok = false;
        }
        if (present != 1) {
            return std::nullopt;
        }
        TagStamp stamp;
        stamp.device = U64();
        stamp.inode = U64();
        stamp.size = U64();
        stamp.mtimeNs = static_cast<qint64>(U64());
        stamp.checksum = U64();
        return stamp;
    }

private:
    bool Take(qsizetype count)
    {
        if (!m_ok || count > m_left) {
            m_ok = false;
            return false;
        }
        m_data += count;
        m_left -= count;
        return true;
    }

    const char *m_data;
    qsizetype m_left;
    quint32 m_fields;
    bool m_ok = true;
};

QString Damaged(const char *what)
{
    return QCoreApplication::translate("Journal", "it is damaged (%1)")
        .arg(QCoreApplication::translate("Journal", what));
}

// What a read keeps, and what it knows of records it did not keep.
struct ReadState
{
    JournalDetail detail = JournalDetail::Full;
    quint32 version = kVersion;
    /// The texts in each set, as the header says.
    quint32 fields = kFieldsOfVersion1;
    bool seenHeader = false;
    // Per file: an outcome was read.
    std::vector<bool> hasOutcome;
};

// Applies one checked record to `batch`; false (with `error`) when it does not fit there.
bool ApplyRecord(RecordReader &in, JournalBatch &batch, ReadState &state, QString &error)
{
    bool &seenHeader = state.seenHeader;
    const auto type = static_cast<RecordType>(in.U8());
    if (!seenHeader && type != RecordType::Header) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "no header"));
        return false;
    }
    if (batch.ended) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "records after its end"));
        return false;
    }
    switch (type) {
    case RecordType::Header: {
        if (seenHeader) {
            error = Damaged(QT_TRANSLATE_NOOP("Journal", "two headers"));
            return false;
        }
        seenHeader = true;
        batch.id = static_cast<qint64>(in.U64());
        batch.startedMs = static_cast<qint64>(in.U64());
        const quint8 kind = in.U8();
        batch.info.kind = static_cast<BatchKind>(kind);
        batch.info.target = static_cast<qint64>(in.U64());
        batch.info.summary = in.Text();
        batch.fileCount = static_cast<qint64>(in.U64());
        state.fields = state.version == 1 ? kFieldsOfVersion1 : in.U32();
        // A journal of more fields than this program knows could not be told apart from
        // the files by the fields it knows alone.
        if (state.fields > kMaxFields) {
            error = Damaged(QT_TRANSLATE_NOOP("Journal", "bad header"));
            return false;
        }
        if (state.fields > quint32(qm::tagstore::kFieldCount)) {
            error = QCoreApplication::translate(
                        "Journal", "it holds %1 tag fields, more than this program knows")
                        .arg(state.fields);
            return false;
        }
        batch.fields = static_cast<int>(state.fields);
        if (!in.AtEnd() || batch.id <= 0 || kind < 1 || kind > 4 || batch.info.target < 0 ||
            batch.fileCount < 0 || batch.fileCount > kMaxFiles) {
            error = Damaged(QT_TRANSLATE_NOOP("Journal", "bad header"));
            return false;
        }
        state.hasOutcome.assign(std::size_t(batch.fileCount), false);
        return true;
    }
    case RecordType::File: {
        const quint64 index = in.U64();
        JournalFile file;
        file.path = PathFromBytes(in.Bytes(kMaxPathBytes));
        file.before = in.Stamp();
        file.oldTags = in.Texts();
        const quint32 count = in.U32();
        if (count > kMaxJournalItems) {
            error = Damaged(QT_TRANSLATE_NOOP("Journal", "too many items"));
            return false;
        }
        for (quint32 i = 0; i < count && in.Ok(); ++i) {
            const quint32 id = in.U32();
            const QByteArray data = in.Bytes(kMaxJournalRecordBytes);
            file.oldItems.push_back({id, data.toStdString()});
        }
        file.plannedTags = in.Texts();
        if (state.version >= 4) {
            const quint8 cset = in.U8();
            if (cset > 2) {
                error = Damaged(QT_TRANSLATE_NOOP("Journal", "bad file record"));
                return false;
            }
            if (cset == 0) {
                file.oldCset = qm::tagstore::CsetPayload();
            } else if (cset == 1) {
                file.oldCset = qm::tagstore::CsetPayload(
                    in.Bytes(quint32(qm::tagstore::kMaxCsetBytes)).toStdString());
            }
        }
        if (!in.AtEnd() || batch.ready || index != quint64(batch.recorded) ||
            qint64(index) >= batch.fileCount || file.path.isEmpty()) {
            error = Damaged(QT_TRANSLATE_NOOP("Journal", "bad file record"));
            return false;
        }
        ++batch.recorded;
        if (state.detail == JournalDetail::Stamps) {
            file.oldTags = {};
            file.oldItems = {};
            file.oldCset = std::nullopt;
            file.plannedTags = {};
        }
        batch.files.append(std::move(file));
        return true;
    }
    case RecordType::Ready:
        if (!in.AtEnd() || batch.ready || batch.recorded != batch.fileCount) {
            error = Damaged(QT_TRANSLATE_NOOP("Journal", "files missing"));
            return false;
        }
        batch.ready = true;
        return true;
    case RecordType::Outcome: {
        const quint64 index = in.U64();
        const quint8 code = in.U8();
        const QString reason = in.Text();
        const std::optional<TagStamp> after = in.Stamp();
        const TagTexts written = in.Texts();
        if (!in.AtEnd() || !batch.ready || index >= quint64(batch.recorded) || code < 1 ||
            code > kOutcomes.size() || state.hasOutcome[std::size_t(index)]) {
            error = Damaged(QT_TRANSLATE_NOOP("Journal", "bad outcome record"));
            return false;
        }
        const BatchOutcome outcome = kOutcomes[code - 1];
        const bool done = outcome == BatchOutcome::Written || outcome == BatchOutcome::Unchanged;
        if (done != after.has_value()) {
            error = Damaged(QT_TRANSLATE_NOOP("Journal", "bad outcome record"));
            return false;
        }
        state.hasOutcome[std::size_t(index)] = true;
        ++batch.outcomes;
        batch.written += outcome == BatchOutcome::Written ? 1 : 0;
        if (state.detail != JournalDetail::Counts) {
            JournalFile &file = batch.files[qsizetype(index)];
            file.outcome = outcome;
            file.reason = reason;
            file.after = after;
            if (state.detail == JournalDetail::Full) {
                file.newTags = written;
            }
        }
        return true;
    }
    case RecordType::End: {
        const quint8 stopped = in.U8();
        const quint8 failed = state.version >= 3 ? in.U8() : 0;
        if (!in.AtEnd() || stopped > 1 || failed > 1 || (failed == 1 && stopped == 0)) {
            error = Damaged(QT_TRANSLATE_NOOP("Journal", "bad end record"));
            return false;
        }
        batch.ended = true;
        batch.stopped = stopped == 1;
        batch.journalFailed = failed == 1;
        return true;
    }
    }
    error = Damaged(QT_TRANSLATE_NOOP("Journal", "unknown record"));
    return false;
}

} // namespace

QByteArray JournalHead()
{
    QByteArray head(kMagic, kMagicSize);
    char le[4];
    qToLittleEndian(kVersion, le);
    head.append(le, 4);
    return head;
}

QByteArray HeaderRecord(const JournalBatch &batch)
{
    RecordWriter out(RecordType::Header);
    out.U64(static_cast<quint64>(batch.id));
    out.U64(static_cast<quint64>(batch.startedMs));
    out.U8(static_cast<quint8>(batch.info.kind));
    out.U64(static_cast<quint64>(batch.info.target));
    out.Text(batch.info.summary.left(kMaxOwnTextUnits));
    out.U64(static_cast<quint64>(batch.fileCount));
    out.U32(static_cast<quint32>(qm::tagstore::kFieldCount));
    return out.Framed();
}

std::optional<QByteArray> FileRecord(qsizetype index, const JournalFile &file, QString &error)
{
    // What the reader would refuse is never written: the batch cannot begin instead.
    // The name's exact bytes: an undo must reach the very file the batch wrote.
    const QByteArray path = PathBytes(file.path);
    bool fits = path.size() <= qsizetype(kMaxPathBytes) &&
                file.oldItems.size() <= std::size_t(kMaxJournalItems);
    for (const TagTexts *texts : {&file.oldTags, &file.plannedTags}) {
        for (const QString &text : *texts) {
            fits = fits && text.size() <= qsizetype(kMaxJournalTextUnits);
        }
    }
    for (const qm::tagstore::InfoItem &item : file.oldItems) {
        fits = fits && item.data.size() <= std::size_t(kMaxJournalRecordBytes);
    }
    // A read keeps no more of a CSET than a journal holds.
    fits = fits && (!file.oldCset || !*file.oldCset ||
                    (*file.oldCset)->size() <= std::size_t(qm::tagstore::kMaxCsetBytes));
    RecordWriter out(RecordType::File);
    if (!fits) {
        error = QCoreApplication::translate("Journal",
                                            "the tags of \"%1\" are larger than a journal holds")
                    .arg(file.path);
        return std::nullopt;
    }
    out.U64(static_cast<quint64>(index));
    out.Bytes(path);
    out.Stamp(file.before);
    out.Texts(file.oldTags);
    out.U32(static_cast<quint32>(file.oldItems.size()));
    for (const qm::tagstore::InfoItem &item : file.oldItems) {
        out.U32(item.id);
        out.Bytes(item.data);
    }
    out.Texts(file.plannedTags);
    // 0: no CSET chunk, 1: this one, 2: not known (a batch taken from an older journal).
    out.U8(!file.oldCset ? 2 : *file.oldCset ? 1 : 0);
    if (file.oldCset && *file.oldCset) {
        out.Bytes(**file.oldCset);
    }
    if (out.PayloadSize() > qsizetype(kMaxJournalRecordBytes)) {
        error = QCoreApplication::translate("Journal",
                                            "the tags of \"%1\" are larger than a journal holds")
                    .arg(file.path);
        return std::nullopt;
    }
    return out.Framed();
}

QByteArray ReadyRecord()
{
    return RecordWriter(RecordType::Ready).Framed();
}

QByteArray OutcomeRecord(qsizetype index, const qm::common::BatchResult &result,
                         const TagTexts &written)
{
    RecordWriter out(RecordType::Outcome);
    out.U64(static_cast<quint64>(index));
    out.U8(OutcomeCode(result.outcome));
    out.Text(result.reason.left(kMaxOwnTextUnits));
    const bool done =
        result.outcome == BatchOutcome::Written || result.outcome == BatchOutcome::Unchanged;
    out.Stamp(done ? result.stamp : std::nullopt);
    out.Texts(result.outcome == BatchOutcome::Written ? written : TagTexts{});
    return out.Framed();
}

QByteArray EndRecord(bool stopped, bool journalFailed)
{
    RecordWriter out(RecordType::End);
    out.U8(stopped || journalFailed ? 1 : 0);
    out.U8(journalFailed ? 1 : 0);
    return out.Framed();
}

std::optional<JournalBatch> ParseJournal(const QByteArray &bytes, QString &error,
                                         JournalDetail detail)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadJournal(buffer, detail, error);
}

std::optional<JournalBatch> ReadJournal(QIODevice &device, JournalDetail detail, QString &error)
{
    const QByteArray head = JournalHead();
    const QByteArray start = device.read(head.size());
    if (!start.startsWith(head.left(kMagicSize))) {
        error = QCoreApplication::translate("Journal", "it is not a journal of this program");
        return std::nullopt;
    }
    if (start.size() < head.size()) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "cut short"));
        return std::nullopt;
    }
    const quint32 version = qFromLittleEndian<quint32>(start.constData() + kMagicSize);
    if (version < 1 || version > kVersion) {
        error = QCoreApplication::translate("Journal", "its format (version %1) is not known")
                    .arg(version);
        return std::nullopt;
    }
    JournalBatch batch;
    ReadState state;
    state.detail = detail;
    state.version = version;
    QByteArray payload;
    const qsizetype frameBytes = FrameBytes(version);
    for (;;) {
        char frame[kMaxFrameBytes];
        const qint64 got = device.read(frame, frameBytes);
        if (got != frameBytes) {
            // The end, or a frame cut short by a crash.
            batch.cut = got > 0;
            break;
        }
        const quint32 size = qFromLittleEndian<quint32>(frame);
        const quint32 crc = qFromLittleEndian<quint32>(frame + frameBytes - 4);
        if (version >= 3 && Crc32(frame, 4) != qFromLittleEndian<quint32>(frame + 4)) {
            error = Damaged(QT_TRANSLATE_NOOP("Journal", "a record's length is damaged"));
            return std::nullopt;
        }
        if (size > kMaxJournalRecordBytes) {
            error = Damaged(QT_TRANSLATE_NOOP("Journal", "a record is too large"));
            return std::nullopt;
        }
        // Checked against what is there before anything is allocated.
        if (qint64(size) > device.size() - device.pos()) {
            // The last record was cut short by a crash, or the journal afterwards: it ends
            // before it.
            batch.cut = true;
            break;
        }
        if (detail == JournalDetail::Counts && state.seenHeader && size >= 9) {
            // A file record is stepped over: only its number is checked and counted.
            char first[9];
            if (device.peek(first, 9) == 9 && quint8(first[0]) == quint8(RecordType::File)) {
                const quint64 index = qFromLittleEndian<quint64>(first + 1);
                if (batch.ended || batch.ready || index != quint64(batch.recorded) ||
                    qint64(index) >= batch.fileCount) {
                    error = Damaged(QT_TRANSLATE_NOOP("Journal", "bad file record"));
                    return std::nullopt;
                }
                ++batch.recorded;
                if (!device.seek(device.pos() + size)) {
                    batch.cut = true;
                    break;
                }
                continue;
            }
        }
        payload.resize(size);
        if (device.read(payload.data(), size) != qint64(size)) {
            batch.cut = true;
            break;
        }
        if (Crc32(payload.constData(), size) != crc) {
            error = Damaged(QT_TRANSLATE_NOOP("Journal", "checksum mismatch"));
            return std::nullopt;
        }
        RecordReader in(payload.constData(), size, state.fields);
        if (!ApplyRecord(in, batch, state, error)) {
            return std::nullopt;
        }
    }
    if (!state.seenHeader) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "no header"));
        return std::nullopt;
    }
    return batch;
}

} // namespace qm::undo
