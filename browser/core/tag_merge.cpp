// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/tag_merge.h"

#include "common/core/progress_sink.h"
#include "common/core/status_text.h"
#include "common/core/tag_text.h"
#include "tagstore/reelcap_ctrl.h"

#include <QCoreApplication>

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

ReadTagsResult ReadMergedTags(CReelcapctrl &tagCtrl, const QString &folder,
                              const QStringList &names, ProgressSink &progress)
{
    ReadTagsResult result;
    progress.SetRange(static_cast<int>(names.size()));
    int done = 0;
    for (const QString &name : names) {
        progress.SetText(QCoreApplication::translate("TagMerge", "Reading tags...") +
                         QStringLiteral("\r\n") + name);
        tagCtrl.FileName(ToStdPath(folder + name));
        const DisplayedTags values = FromTagSet(tagCtrl.GetTags());
        // A file that cannot be read yields empty values; merging them would show tags the
        // files do not have.
        if (!tagCtrl.LastError().empty()) {
            result.ok = false;
            result.unread.append({name, LastErrorText(tagCtrl)});
        } else {
            MergeTags(result.tags, values);
        }
        progress.SetPosition(++done);
    }
    return result;
}

} // namespace qm::browser
