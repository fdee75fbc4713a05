// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/read_ahead.h"
#include "common/core/tag_text.h"

#include <array>
#include <memory>

class CReelcapctrl;
class ProgressSink;

namespace qm::browser {

/// The displayed value that marks a tag in which the selected files differ: one space.
inline const QString kDiffers = QStringLiteral(" ");

/// Folds one file's value into a displayed value: an empty displayed value, or one equal to
/// `value` (letter case included), becomes `value`; any other becomes kDiffers and sets
/// `differs`, which then stays set. So an empty value before the first non-empty one is
/// overridden, while one after it marks a difference. `differs`, not the text, tells a tag in
/// which the files differ from one whose value is one space.
void MergeTagValue(QString &displayed, bool &differs, const QString &value);

/// MergeTagValue for each of the six tags.
void MergeTags(TagTexts &displayed, FieldMask &differs, const TagTexts &values);

/// A selected file whose tags could not be read.
struct UnreadFile
{
    QString name;
    /// Why, in plain language.
    QString error;

    bool operator==(const UnreadFile &) const = default;
};

/// The result of reading a selection.
struct ReadTagsResult
{
    /// The merged values of every file that could be read.
    TagTexts tags;
    /// The tags in which those files differ (their value in `tags` is kDiffers).
    FieldMask differs{};
    /// Every file was read. When false, `unread` names the others.
    bool ok = true;
    /// The files that could not be read, in list order; they are not in `tags`.
    QList<UnreadFile> unread;
    /// Every file of the selection was read: when false, the read was stopped and `tags`
    /// merge only the first `read` files, which is not the merge of the selection.
    bool complete = true;
    /// Files read, from the first on.
    int read = 0;
};

/// Reads and merges the tags of a selection a slice at a time, so that a window can stay
/// responsive, stop the read or start another one between slices. Files are read ahead on
/// several threads (ReadAhead) and merged in list order. Destroying the object stops it.
class SelectionRead
{
public:
    /// Starts reading `folder` + each of `names` through `tagCtrl` (which must outlive this
    /// object) and its file operations.
    SelectionRead(CReelcapctrl &tagCtrl, QString folder, QStringList names,
                  int workers = qm::common::ReadAhead::kDefaultWorkers);

    /// Merges files in list order for about `budgetMs` milliseconds, also when a file is slow
    /// to come: its read is then taken by a later call. `progress` gets "Reading
    /// tags...\r\n" + name before each file and the number done after it (its range is the
    /// caller's), and is asked while a read is waited for whether to stop. Returns true when
    /// every file is merged.
    bool Continue(int budgetMs, ProgressSink &progress);
    bool Done() const { return m_result.read >= m_names.size(); }
    /// What is merged so far; `complete` only once Done().
    ReadTagsResult Result() const;
    const QString &Folder() const { return m_folder; }
    const QStringList &Names() const { return m_names; }
    /// The read of each file merged so far, in list order (with its stamp).
    const QList<qm::common::FileRead> &Reads() const { return m_reads; }

private:
    QString m_folder;
    QStringList m_names;
    std::unique_ptr<qm::common::ReadAhead> m_ahead;
    ReadTagsResult m_result;
    QList<qm::common::FileRead> m_reads;
};

/// Reads the six tags of `folder` + each of `names` in order through `tagCtrl` and merges
/// them, starting from six empty values. `progress` gets the range, "Reading tags...\r\n" +
/// name before each file, and the number of files done after each; when it asks to stop,
/// the result is the incomplete merge of the files read. A file the tag store cannot read is
/// left out of the merge (its empty values would show tags the files do not have) and named
/// in `unread`.
ReadTagsResult ReadMergedTags(CReelcapctrl &tagCtrl, const QString &folder,
                              const QStringList &names, ProgressSink &progress);

} // namespace qm::browser
