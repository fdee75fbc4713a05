// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Makes the fixture of bench/undo_history_bench.sh: FILES small AVI files (default 20,000) in
// DIR/files and the journals of BATCHES batches over all of them (default 5) in
// DIR/data/Quillmark/journal, as quillmark-cli finds them with XDG_DATA_HOME=DIR/data. The
// journals are written by the record writers without writing the files: each batch took every
// file from the state the one before left, and the newest left each file as it is now, so an
// undo of it finds every file its own. Also DIR/one-file.csv: a table of FILES rows naming one
// file.
#include "bench/bench_support.h"
#include "bench/small_clips.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "undo/core/journal_record.h"
#include "undo/core/save_journal.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int files = qm::bench::CountFromEnvironment("QM_HISTORY_BENCH_FILES", 20'000);
    const int batches = qm::bench::CountFromEnvironment("QM_HISTORY_BENCH_BATCHES", 5);
    QDir().mkpath(dir + QStringLiteral("/files"));
    const QString journalDir = dir + QStringLiteral("/data/Quillmark/journal");
    QDir().mkpath(journalDir);

    CReelcapctrl tagCtrl;
    QList<qm::undo::JournalFile> now;
    for (int i = 0; i < files; ++i) {
        const QString path = dir + QStringLiteral("/files/clip%1.avi").arg(i, 5, 10, QChar(u'0'));
        qm::test::WriteFileBytes(path.toStdString(),
                                 qm::test::BuildAvi(qm::bench::SmallClipRecipe(i)));
        tagCtrl.FileName(path.toStdString());
        qm::undo::JournalFile file;
        file.path = path;
        const auto read = tagCtrl.Read();
        file.oldTags = FromTagSet(read->tags);
        file.oldItems = read->items;
        file.before = read->stamp;
        now.append(file);
    }
    for (int b = 1; b <= batches; ++b) {
        qm::undo::JournalBatch batch;
        batch.id = b;
        batch.startedMs = 1'765'000'000'000 + b * 60'000;
        batch.info = {qm::undo::BatchKind::Save,
                      QStringLiteral("Title=\"Take %1 {C}\", Comment=\"\"").arg(b), 0};
        batch.fileCount = files;
        QByteArray bytes = qm::undo::JournalHead() + qm::undo::HeaderRecord(batch);
        QByteArray outcomes;
        for (int i = 0; i < files; ++i) {
            qm::undo::JournalFile file = now[i];
            // The stamps of earlier states differ from today's in their checksum only.
            const std::uint64_t steps = std::uint64_t(batches - b + 1);
            file.before->checksum += steps;
            file.plannedTags = file.oldTags;
            file.plannedTags[0] = QStringLiteral("Take %1 %2").arg(b).arg(i + 1);
            QString error;
            bytes += *qm::undo::FileRecord(i, file, error);
            qm::tagstore::TagStamp after = *now[i].before;
            after.checksum += steps - 1;
            outcomes += qm::undo::OutcomeRecord(
                i, {file.path, qm::common::BatchOutcome::Written, QString(), after},
                file.plannedTags);
        }
        bytes += qm::undo::ReadyRecord() + outcomes + qm::undo::EndRecord(false);
        QFile out(journalDir + QStringLiteral("/batch-%1-1.qmj").arg(b, 12, 10, QChar(u'0')));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    QFile table(dir + QStringLiteral("/one-file.csv"));
    if (!table.open(QIODevice::WriteOnly)) {
        return 1;
    }
    table.write("File,Title\n");
    for (int i = 0; i < files; ++i) {
        table.write(QStringLiteral("%1,Row %2\n").arg(now[0].path).arg(i).toUtf8());
    }
    return 0;
}
