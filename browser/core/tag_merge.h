// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class CReelcapctrl;
class ProgressSink;

namespace qm::browser {

/// The six displayed tag values in tag order (Title, Author, Copyright, Comment, Category,
/// Genre).
using DisplayedTags = std::array<QString, 6>;

/// The displayed value that marks a tag in which the selected files differ: one space.
inline const QString kDiffers = QStringLiteral(" ");

/// Folds one file's value into a displayed value: an empty displayed value, or one equal to
/// `value` (letter case included), becomes `value`; any other becomes kDiffers. So an empty
/// value before the first non-empty one is overridden, while one after it marks a difference.
void MergeTagValue(QString &displayed, const QString &value);

/// MergeTagValue for each of the six tags.
void MergeTags(DisplayedTags &displayed, const DisplayedTags &values);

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
    DisplayedTags tags;
    /// Every file was read. When false, `unread` names the others.
    bool ok = true;
    /// The files that could not be read, in list order; they are not in `tags`.
    QList<UnreadFile> unread;
};

/// Reads the six tags of `folder` + each of `names` in order through `tagCtrl` and merges
/// them, starting from six empty values. `progress` gets the range, "Reading tags...\r\n" +
/// name before each file, and the number of files done after each. A file the tag store
/// cannot read is left out of the merge (its empty values would show tags the files do not
/// have) and named in `unread`.
ReadTagsResult ReadMergedTags(CReelcapctrl &tagCtrl, const QString &folder,
                              const QStringList &names, ProgressSink &progress);

} // namespace qm::browser
