// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/journal_record.h"

#include "common/core/path_text.h"
#include "tagstore/avi_reader.h"
#include "undo/core/journal_codec.h"
#include "undo/core/record_kind.h"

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
// 5: each file record names its kind after its number; what follows the path and the stamp
//    is the kind's (before: the tag fields').
// 6: a tag fields record ends with the items the batch sets and its recoding; an outcome of a
//    written file ends with the items and CSET chunk the write left, when it said. Rename
//    batches (kind 5) and their records came later within it: what a file record keeps is its
//    kind's, and a reader refuses a kind it does not know, so the records of older kinds and
//    older journals read as before.
constexpr quint32 kVersion = 6;
constexpr quint32 kFirstVersionWithItems = 6;
constexpr quint32 kFirstVersionWithKinds = 5;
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

QString Damaged(const char *what)
{
    return JournalDamaged(what);
}

QString UnknownKind(quint8 kind)
{
    return QCoreApplication::translate(
               "Journal", "it keeps files of a kind this program does not know (kind %1)")
        .arg(kind);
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

bool ApplyHeader(RecordReader &in, JournalBatch &batch, ReadState &state, QString &error)
{
    if (state.seenHeader) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "two headers"));
        return false;
    }
    state.seenHeader = true;
    batch.id = static_cast<qint64>(in.U64());
    batch.startedMs = static_cast<qint64>(in.U64());
    const quint8 kind = in.U8();
    batch.info.kind = static_cast<BatchKind>(kind);
    batch.info.target = static_cast<qint64>(in.U64());
    batch.info.summary = in.Text();
    batch.fileCount = static_cast<qint64>(in.U64());
    state.fields = state.version == 1 ? kFieldsOfVersion1 : in.U32();
    // A journal of more fields than this program knows could not be told apart from the
    // files by the fields it knows alone.
    if (state.fields > kMaxFields) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "bad header"));
        return false;
    }
    if (state.fields > quint32(qm::tagstore::kFieldCount)) {
        error = QCoreApplication::translate("Journal",
                                            "it holds %1 tag fields, more than this program knows")
                    .arg(state.fields);
        return false;
    }
    batch.fields = static_cast<int>(state.fields);
    if (!in.AtEnd() || batch.id <= 0 || kind < 1 || kind > quint8(BatchKind::Rename) ||
        batch.info.target < 0 || batch.fileCount < 0 || batch.fileCount > kMaxFiles) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "bad header"));
        return false;
    }
    state.hasOutcome.assign(std::size_t(batch.fileCount), false);
    return true;
}

// The kind of a file record; null, with `error` naming it, when this program does not know it.
const RecordKind *KindOf(quint8 id, QString &error)
{
    const RecordKind *kind = FindRecordKind(id);
    if (kind == nullptr) {
        error = UnknownKind(id);
    }
    return kind;
}

bool ApplyFile(RecordReader &in, JournalBatch &batch, const ReadState &state, QString &error)
{
    const quint64 index = in.U64();
    JournalFile file;
    const RecordKind *kind = &FindRecordKind(RecordKindId::TagFields);
    if (state.version >= kFirstVersionWithKinds) {
        const quint8 id = in.U8();
        if (in.Ok() && (kind = KindOf(id, error)) == nullptr) {
            return false;
        }
        file.kind = static_cast<RecordKindId>(id);
    }
    file.path = PathFromBytes(in.Bytes(kMaxPathBytes));
    file.before = in.Stamp();
    QString why;
    if (!kind->ReadFile(in, state.version, file, why) || !in.AtEnd() || batch.ready ||
        index != quint64(batch.recorded) || qint64(index) >= batch.fileCount ||
        file.path.isEmpty()) {
        error = why.isEmpty() ? Damaged(QT_TRANSLATE_NOOP("Journal", "bad file record")) : why;
        return false;
    }
    ++batch.recorded;
    if (state.detail == JournalDetail::Stamps) {
        file.oldTags = {};
        file.oldItems = {};
        file.oldCset = std::nullopt;
        file.plannedTags = {};
        file.plannedItems = {};
    }
    batch.files.append(std::move(file));
    return true;
}

bool ApplyOutcome(RecordReader &in, JournalBatch &batch, ReadState &state, QString &error)
{
    const quint64 index = in.U64();
    const quint8 code = in.U8();
    const QString reason = in.Text();
    const std::optional<TagStamp> after = in.Stamp();
    const TagTexts written = in.Texts();
    std::optional<std::vector<qm::tagstore::InfoItem>> items;
    qm::tagstore::CsetPayload cset;
    if (state.version >= kFirstVersionWithItems) {
        const quint8 known = in.U8();
        if (known == 1) {
            items = in.Items();
            cset = in.Cset();
        } else if (known != 0) {
            in.Fail();
        }
    }
    const BatchOutcome outcome =
        code >= 1 && code <= kOutcomes.size() ? kOutcomes[code - 1] : BatchOutcome::Failed;
    if (!in.AtEnd() || (items && outcome != BatchOutcome::Written) || !batch.ready ||
        index >= quint64(batch.recorded) || code < 1 || code > kOutcomes.size() ||
        state.hasOutcome[std::size_t(index)]) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "bad outcome record"));
        return false;
    }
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
            file.newItems = std::move(items);
            file.newCset = std::move(cset);
        }
    }
    return true;
}

bool ApplyEnd(RecordReader &in, JournalBatch &batch, const ReadState &state, QString &error)
{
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

// Applies one checked record to `batch`; false (with `error`) when it does not fit there.
bool ApplyRecord(RecordReader &in, JournalBatch &batch, ReadState &state, QString &error)
{
    const auto type = static_cast<RecordType>(in.U8());
    if (!state.seenHeader && type != RecordType::Header) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "no header"));
        return false;
    }
    if (batch.ended) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "records after its end"));
        return false;
    }
    switch (type) {
    case RecordType::Header:
        return ApplyHeader(in, batch, state, error);
    case RecordType::File:
        return ApplyFile(in, batch, state, error);
    case RecordType::Ready:
        if (!in.AtEnd() || batch.ready || batch.recorded != batch.fileCount) {
            error = Damaged(QT_TRANSLATE_NOOP("Journal", "files missing"));
            return false;
        }
        batch.ready = true;
        return true;
    case RecordType::Outcome:
        return ApplyOutcome(in, batch, state, error);
    case RecordType::End:
        return ApplyEnd(in, batch, state, error);
    }
    error = Damaged(QT_TRANSLATE_NOOP("Journal", "unknown record"));
    return false;
}

// The version of the journal `device` begins with; none, with `error`, when it is not a
// journal this program reads.
std::optional<quint32> ReadVersion(QIODevice &device, QString &error)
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
    return version;
}

// What became of a record in a read of counts.
enum class Stepped
{
    No,    ///< it is not a file record: it is read whole
    Over,  ///< a file record of a known kind, checked by its number and counted
    Cut,   ///< the journal ends inside it
    Error, ///< it does not fit (`error`)
};

// Steps over a file record of `size` bytes at the device's position, which a read of counts
// does not keep: only its number is checked and counted.
Stepped StepOverFile(QIODevice &device, quint32 size, JournalBatch &batch, const ReadState &state,
                     QString &error)
{
    const qsizetype needed = state.version >= kFirstVersionWithKinds ? 10 : 9;
    char first[10];
    if (qint64(size) < needed || device.peek(first, needed) != needed ||
        quint8(first[0]) != quint8(RecordType::File)) {
        return Stepped::No;
    }
    const quint64 index = qFromLittleEndian<quint64>(first + 1);
    if (batch.ended || batch.ready || index != quint64(batch.recorded) ||
        qint64(index) >= batch.fileCount) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "bad file record"));
        return Stepped::Error;
    }
    if (needed == 10 && FindRecordKind(quint8(first[9])) == nullptr) {
        return Stepped::No; // read whole: a damaged record is told from an unknown kind
    }
    ++batch.recorded;
    return device.seek(device.pos() + size) ? Stepped::Over : Stepped::Cut;
}

// Reads the frame of the next record and checks it; its payload's size and checksum in
// `size` and `crc`. False at the end (`batch.cut` when the journal ends inside the record)
// or, with `error`, when it is damaged.
bool ReadFrame(QIODevice &device, quint32 version, JournalBatch &batch, quint32 &size, quint32 &crc,
               QString &error)
{
    const qsizetype frameBytes = FrameBytes(version);
    char frame[kMaxFrameBytes];
    const qint64 got = device.read(frame, frameBytes);
    if (got != frameBytes) {
        // The end, or a frame cut short by a crash.
        batch.cut = got > 0;
        return false;
    }
    size = qFromLittleEndian<quint32>(frame);
    crc = qFromLittleEndian<quint32>(frame + frameBytes - 4);
    if (version >= 3 && Crc32(frame, 4) != qFromLittleEndian<quint32>(frame + 4)) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "a record's length is damaged"));
        return false;
    }
    if (size > kMaxJournalRecordBytes) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "a record is too large"));
        return false;
    }
    // Checked against what is there before anything is allocated.
    if (qint64(size) > device.size() - device.pos()) {
        // The last record was cut short by a crash, or the journal afterwards: it ends
        // before it.
        batch.cut = true;
        return false;
    }
    return true;
}

} // namespace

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

QString JournalDamaged(const char *what)
{
    return QCoreApplication::translate("Journal", "it is damaged (%1)")
        .arg(QCoreApplication::translate("Journal", what));
}

QByteArray RecordWriter::Framed() const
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
    const QString tooLarge =
        QCoreApplication::translate("Journal", "the tags of \"%1\" are larger than a journal holds")
            .arg(file.path);
    if (path.size() > qsizetype(kMaxPathBytes)) {
        error = tooLarge;
        return std::nullopt;
    }
    RecordWriter out(RecordType::File);
    out.U64(static_cast<quint64>(index));
    out.U8(static_cast<quint8>(file.kind));
    out.Bytes(path);
    out.Stamp(file.before);
    if (!FindRecordKind(file.kind).WriteFile(file, out, error)) {
        return std::nullopt;
    }
    if (out.PayloadSize() > qsizetype(kMaxJournalRecordBytes)) {
        error = tooLarge;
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
    const bool items = result.outcome == BatchOutcome::Written && result.items;
    out.U8(items ? 1 : 0);
    if (items) {
        out.Items(*result.items);
        out.Cset(result.cset);
    }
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
    const std::optional<quint32> version = ReadVersion(device, error);
    if (!version) {
        return std::nullopt;
    }
    JournalBatch batch;
    ReadState state;
    state.detail = detail;
    state.version = *version;
    QByteArray payload;
    quint32 size = 0;
    quint32 crc = 0;
    QString frameError;
    while (ReadFrame(device, *version, batch, size, crc, frameError)) {
        if (detail == JournalDetail::Counts && state.seenHeader) {
            const Stepped stepped = StepOverFile(device, size, batch, state, error);
            if (stepped == Stepped::Error) {
                return std::nullopt;
            }
            if (stepped == Stepped::Cut) {
                batch.cut = true;
                break;
            }
            if (stepped == Stepped::Over) {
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
    if (!frameError.isEmpty()) {
        error = frameError;
        return std::nullopt;
    }
    if (!state.seenHeader) {
        error = Damaged(QT_TRANSLATE_NOOP("Journal", "no header"));
        return std::nullopt;
    }
    return batch;
}

} // namespace qm::undo
