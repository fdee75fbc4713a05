// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/tag_merge.h"

#include "common/core/progress_sink.h"
#include "common/core/status_text.h"
#include "common/core/tag_text.h"
#include "tagstore/reelcap_ctrl.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace qm::browser {

void MergeTagValue(QString &displayed, const QString &value)
{
    if (displayed.isEmpty() || displayed == value) {
        displayed = value;
    } else {
        displayed = kDiffers;
    }
}

void MergeTags(DisplayedTags &displayed, const DisplayedTags &values)
{
    for (size_t i = 0; i < displayed.size(); ++i) {
        MergeTagValue(displayed[i], values[i]);
    }
}

SelectionRead::SelectionRead(CReelcapctrl &tagCtrl, QString folder, QStringList names,
                             int workers)
    : m_folder(std::move(folder)), m_names(std::move(names))
{
    QStringList paths;
    paths.reserve(m_names.size());
    for (const QString &name : std::as_const(m_names)) {
        paths.append(m_folder + name);
    }
    m_ahead = std::make_unique<qm::common::ReadAhead>(tagCtrl, std::move(paths), workers);
    m_reads.reserve(m_names.size());
}

bool SelectionRead::Continue(int budgetMs, ProgressSink &progress)
{
    QElapsedTimer timer;
    timer.start();
    while (!Done()) {
        const QString &name = m_names[m_result.read];
        progress.SetText(QCoreApplication::translate("TagMerge", "Reading tags...") +
                         QStringLiteral("\r\n") + name);
        std::optional<qm::common::FileRead> read = m_ahead->Take(m_result.read, &progress);
        if (!read) {
            return false; // asked to stop while the file was read
        }
        // A file that cannot be read yields empty values; merging them would show tags the
        // files do not have.
        if (!read->tags) {
            m_result.ok = false;
            m_result.unread.append({name, read->error});
        } else {
            MergeTags(m_result.tags, *read->tags);
        }
        m_reads.append(std::move(*read));
        progress.SetPosition(++m_result.read);
        if (timer.elapsed() >= budgetMs) {
            break;
        }
    }
    return Done();
}

ReadTagsResult SelectionRead::Result() const
{
    ReadTagsResult result = m_result;
    result.complete = Done();
    return result;
}

ReadTagsResult ReadMergedTags(CReelcapctrl &tagCtrl, const QString &folder,
                              const QStringList &names, ProgressSink &progress)
{
    progress.SetRange(static_cast<int>(names.size()));
    SelectionRead read(tagCtrl, folder, names);
    while (!read.Continue(1000, progress) && !progress.CancelRequested()) {
    }
    return read.Result();
}

} // namespace qm::browser
