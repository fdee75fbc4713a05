// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "browser/core/tag_merge.h"

#include <QObject>
#include <QSet>

#include <memory>

class CReelcapctrl;
class ProgressSink;

namespace qm::browser {

/// What a read of the selection that came to its end (or was stopped by its progress) found.
struct FinishedRead
{
    ReadTagsResult result;
    /// The names read, in list order; the first `result.read` of them were reached.
    QStringList names;
    /// The files of `result.unread` not named before since the folder was listed: each file
    /// is named once, not on every move of the selection.
    QList<UnreadFile> fresh;
};

/// Drives the reads of the main window's selection: one queued read at most, each read in
/// slices from the event loop so that the window answers input between them, a new read in
/// place of one whose selection no longer stands, and the merge the window shows since the
/// last read ended, with the reads behind it for the editor.
class SelectionReader : public QObject
{
    Q_OBJECT

public:
    /// Time in milliseconds one slice of a read may take before the window answers input.
    static constexpr int kSliceMs = 30;

    /// Reads through `tagCtrl`, which must outlive this object.
    explicit SelectionReader(CReelcapctrl &tagCtrl, QObject *parent = nullptr);
    ~SelectionReader() override;

    /// Stops the read under way, whose selection no longer stands, and queues ReadDue(): the
    /// window then starts the read of the selection as it stands. One is queued at most.
    void Post();
    /// Starts reading `folder` + each of `names` in place of the read under way or queued. The
    /// first slice runs now, the others from the event loop. `progress` gets the range and
    /// each file, stops the read when it asks to, and must stay until Finished() or Stop().
    void Start(const QString &folder, const QStringList &names, ProgressSink &progress);
    /// Stops the read under way without a word: its merge is never shown.
    void Stop();
    bool IsReading() const { return m_read != nullptr; }
    /// A read is queued and has not started yet.
    bool IsPending() const { return m_pending; }

    /// The last read that ended merged every file of its selection.
    bool ShowsComplete() const { return m_shownValid; }
    /// The last read that ended was of the whole of `names` in `folder`: what "Edit Tag(s)"
    /// may seed from without reading again.
    bool Shows(const QString &folder, const QStringList &names) const;
    /// The read of each file behind the shown merge, in list order (with its stamp); empty
    /// when the merge is not complete.
    const QList<qm::common::FileRead> &ShownReads() const { return m_shownReads; }
    /// The folder was listed anew: its unreadable files are named again when next read.
    void ForgetNamedUnread() { m_namedUnread.clear(); }

signals:
    /// The queued read is due: start it with Start().
    void ReadDue();
    /// A read ended, whole or stopped by its progress; the shown state is already updated.
    void Finished(const qm::browser::FinishedRead &read);

private:
    void QueueSlice();
    void OnSlice();
    void Finish();

    CReelcapctrl &m_tagCtrl;
    bool m_pending = false;
    bool m_sliceQueued = false;
    std::unique_ptr<SelectionRead> m_read;
    ProgressSink *m_progress = nullptr;
    QString m_shownFolder;
    QStringList m_shownNames;
    bool m_shownValid = false;
    QList<qm::common::FileRead> m_shownReads;
    QSet<QString> m_namedUnread;
};

/// The message that names files whose tags cannot be read, each with why; `files` is not
/// empty.
QString UnreadFilesText(const QList<UnreadFile> &files);

} // namespace qm::browser
