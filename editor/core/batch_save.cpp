// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/batch_save.h"

#include "app/core/progress_sink.h"
#include "app/core/tag_text.h"
#include "tagstore/reelcap_ctrl.h"

#include <QFileInfo>

namespace qm::editor {

// Writes a batch of rows through one tagCtrl. Each pass names the file first, then writes it, and
// reads the outcome back from the same object, so these calls have to stay together and in this
// order. A failed row goes into the returned list, and the loop moves on either way.
QList<SaveFailure>
SaveTags(const QList<SaveRow> &rows, CReelcapctrl &tagCtrl, ProgressSink &progress,
         const std::function<void(const QString &, const qm::tagstore::TagStamp &)> &onWritten)
{
    using qm::tagstore::Field;
    QList<SaveFailure> failures;
    progress.SetRange(static_cast<int>(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SaveRow &row = rows[i];
        progress.SetText(QStringLiteral("Saving tags...\r\n") + QFileInfo(row.path).fileName());
        tagCtrl.FileName(ToStdPath(row.path));
        const qm::tagstore::TagSet &t = row.tags;
        // The component takes Comment last.
        const bool written = row.stamp ? tagCtrl.SetTagsIfUnchanged(t, *row.stamp)
                                       : tagCtrl.SetTags(t[Field::Title], t[Field::Author],
                                                         t[Field::Copyright], t[Field::Category],
                                                         t[Field::Genre], t[Field::Comment], false);
        if (!written) {
            // The error and status belong to the write just made; the next row's calls may replace
            // them, so both are copied now.
            failures.append(SaveFailure{row.path, QString::fromStdString(tagCtrl.LastError()),
                                        tagCtrl.LastStatus()});
        } else if (onWritten && tagCtrl.WrittenStamp()) {
            onWritten(row.path, *tagCtrl.WrittenStamp());
        }
        progress.SetPosition(static_cast<int>(i));
    }
    return failures;
}

} // namespace qm::editor
