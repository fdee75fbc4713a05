// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/selection_reader.h"

#include "common/core/progress_sink.h"

#include <QCoreApplication>

namespace qm::browser {

SelectionReader::SelectionReader(CReelcapctrl &tagCtrl, QObject *parent)
    : QObject(parent), m_tagCtrl(tagCtrl)
{}

SelectionReader::~SelectionReader() = default;

void SelectionReader::Post()
{
    // A read under way is of a selection that no longer stands: it stops here, before it
    // could show its merge, and the queued read starts over.
    Stop();
    // One queued read is enough: it reads the selection as it stands when it runs.
    if (m_pending) {
        return;
    }
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_pending) {
                m_pending = false;
                emit ReadDue();
            }
        },
        Qt::QueuedConnection);
}

void SelectionReader::Start(const QString &folder, const QStringList &names, ProgressSink &progress)
{
    Stop();
    m_pending = false;
    m_progress = &progress;
    progress.SetRange(static_cast<int>(names.size()));
    m_read = std::make_unique<SelectionRead>(m_tagCtrl, folder, names);
    OnSlice();
}

void SelectionReader::Stop()
{
    m_read.reset();
    m_progress = nullptr;
}

bool SelectionReader::Shows(const QString &folder, const QStringList &names) const
{
    return m_shownValid && m_shownNames == names && m_shownFolder == folder;
}

void SelectionReader::QueueSlice()
{
    if (m_sliceQueued) {
        return;
    }
    m_sliceQueued = true;
    QMetaObject::invokeMethod(this, &SelectionReader::OnSlice, Qt::QueuedConnection);
}

void SelectionReader::OnSlice()
{
    m_sliceQueued = false;
    if (m_read == nullptr) {
        return;
    }
    if (m_progress->CancelRequested() || m_read->Continue(kSliceMs, *m_progress) ||
        m_progress->CancelRequested()) {
        Finish();
        return;
    }
    QueueSlice();
}

void SelectionReader::Finish()
{
    const std::unique_ptr<SelectionRead> read = std::move(m_read);
    m_progress = nullptr;
    FinishedRead finished;
    finished.result = read->Result();
    finished.names = read->Names();
    for (const UnreadFile &file : std::as_const(finished.result.unread)) {
        if (!m_namedUnread.contains(file.name)) {
            m_namedUnread.insert(file.name);
            finished.fresh.append(file);
        }
    }
    m_shownFolder = read->Folder();
    m_shownNames = read->Names();
    // Part of a selection merged is not its merge: "Edit Tag(s)" must not seed from it.
    m_shownValid = finished.result.complete;
    m_shownReads = finished.result.complete ? read->Reads() : QList<qm::common::FileRead>();
    emit Finished(finished);
}

QString UnreadFilesText(const QList<UnreadFile> &files)
{
    // The main window's texts, under its translation context.
    if (files.size() == 1) {
        return QCoreApplication::translate("CQuillmarkDlg",
                                           "The tags of \"%1\" cannot be read:\n%2")
            .arg(files.first().name, files.first().error);
    }
    QString text =
        QCoreApplication::translate("CQuillmarkDlg", "The tags of these files cannot be read:");
    for (const UnreadFile &file : files) {
        text += QStringLiteral("\n%1: %2").arg(file.name, file.error);
    }
    return text;
}

} // namespace qm::browser
