// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/tag_text.h"
#include "tagstore/avi_reader.h"
#include "tagstore/tag_stamp.h"
#include "undo/core/journal_record.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <optional>
#include <string>
#include <vector>

namespace qm::undo {

/// The types of a journal's records. The values are stored in journals: never renumber.
enum class RecordType : quint8
{
    Header = 1,
    File = 2,
    Ready = 3,
    Outcome = 4,
    End = 5,
};

/// "it is damaged (`what`)", translated; `what` is marked with QT_TRANSLATE_NOOP("Journal").
QString JournalDamaged(const char *what);

/// The CRC-32 (reflected, polynomial 0xEDB88320) of `size` bytes at `data`.
quint32 Crc32(const char *data, qsizetype size);

/// Builds the payload of one journal record, little-endian.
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
    /// INFO items: their number, then each id and its bytes.
    void Items(const std::vector<qm::tagstore::InfoItem> &items)
    {
        U32(static_cast<quint32>(items.size()));
        for (const qm::tagstore::InfoItem &item : items) {
            U32(item.id);
            Bytes(item.data);
        }
    }
    /// A CSET state: 0 for no chunk, else 1 and its payload.
    void Cset(const qm::tagstore::CsetPayload &cset)
    {
        U8(cset ? 1 : 0);
        if (cset) {
            Bytes(*cset);
        }
    }
    void Stamp(const std::optional<qm::tagstore::TagStamp> &stamp)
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
    QByteArray Framed() const;

private:
    QByteArray m_bytes;
};

/// Reads a record's payload; any read past its end fails the whole record.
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
            text[i] = QChar(qFromLittleEndian<quint16>(at + 2 * qsizetype(i)));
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
    /// Marks the record as not sound.
    void Fail() { m_ok = false; }
    std::vector<qm::tagstore::InfoItem> Items()
    {
        const quint32 count = U32();
        std::vector<qm::tagstore::InfoItem> items;
        if (count > kMaxJournalItems) {
            m_ok = false;
            return items;
        }
        for (quint32 i = 0; i < count && m_ok; ++i) {
            const quint32 id = U32();
            items.push_back({id, Bytes(kMaxJournalRecordBytes).toStdString()});
        }
        return items;
    }
    qm::tagstore::CsetPayload Cset()
    {
        const quint8 present = U8();
        if (present > 1) {
            m_ok = false;
        }
        if (present != 1) {
            return std::nullopt;
        }
        return Bytes(quint32(qm::tagstore::kMaxCsetBytes)).toStdString();
    }
    std::optional<qm::tagstore::TagStamp> Stamp()
    {
        const quint8 present = U8();
        if (present > 1) {
            m_ok = false;
        }
        if (present != 1) {
            return std::nullopt;
        }
        qm::tagstore::TagStamp stamp;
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

} // namespace qm::undo
