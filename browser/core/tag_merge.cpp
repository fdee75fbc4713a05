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

void MergeTagValue(QString &displayed, bool &differs, const QString &value)
{
    if (differs) {
        return;
    }
    if (displayed.isEmpty() || displayed == value) {
        displayed = value;
    } else {
        displayed = kDiffers;
        differs = true;
    }
}

void MergeTags(TagTexts &displayed, FieldMask &differs, const TagTexts &values)
{
    for (size_t i = 0; i < displayed.size(); ++i) {
        MergeTagValue(displayed[i], differs[i], values[i]);
    }
}

SelectionRead::SelectionRead(CReelcapctrl &tagCtrl, QString folder, QStringList names, int workers)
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

namespace {

// Asks a wait for a file to give way once the slice's time is up, so that a slow file holds
// up no window: the read stays queued for the next slice.
class SliceEnd final : public ProgressSink
{
public:
    SliceEnd(ProgressSink &progress, int budgetMs) : m_progress(progress), m_budgetMs(budgetMs)
    {
        m_timer.start();
    }
    void SetRange(int count) override { m_progress.SetRange(count); }
    void SetText(const QString &text) override { m_progress.SetText(text); }
    void SetPosition(int position) override { m_progress.SetPosition(position); }
    bool CancelRequested() const override { return m_progress.CancelRequested() || TimeIsUp(); }
    bool TimeIsUp() const { return m_timer.elapsed() >= m_budgetMs; }

private:
    ProgressSink &m_progress;
    int m_budgetMs;
    QElapsedTimer m_timer;
};

} // namespace

bool SelectionRead::Continue(int budgetMs, ProgressSink &progress)
{
    SliceEnd slice(progress, budgetMs);
    while (!Done()) {
        const QString &name = m_names[m_result.read];
        progress.SetText(QCoreApplication::translate("TagMerge", "Reading tags...") +
                         QStringLiteral("\r\n") + name);
        std::optional<qm::common::FileRead> read = m_ahead->Take(m_result.read, &slice);
        if (!read) {
            return false; // asked to stop, or out of time, while the file was read
        }
        // A file that cannot be read yields empty values; merging them would show tags the
        // files do not have.
        if (!read->tags) {
            m_result.ok = false;
            m_result.unread.append({name, read->error});
        } else {
            MergeTags(m_result.tags, m_result.differs, *read->tags);
        }
        m_reads.append(std::move(*read));
        progress.SetPosition(++m_result.read);
        if (slice.CancelRequested()) {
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
