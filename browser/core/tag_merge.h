// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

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

/// The result of reading a selection.
struct ReadTagsResult
{
    /// The merged values of every file read.
    DisplayedTags tags;
    /// Every file was read. When false, reading stopped at `failedName`.
    bool ok = true;
    QString failedName;
    /// Why that file could not be read, in plain language.
    QString error;
};

/// Reads the six tags of `folder` + each of `names` in order through `tagCtrl` and merges
/// them, starting from six empty values. `progress` gets the range, "Reading tags...\r\n" +
/// name before each file, and the number of files done after each. Stops at the first file
/// the tag store cannot read.
ReadTagsResult ReadMergedTags(CReelcapctrl &tagCtrl, const QString &folder,
                              const QStringList &names, ProgressSink &progress);

} // namespace qm::browser
