// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/tag_text.h"
#include "tagstore/avi_reader.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CReelcapctrl;

namespace qm::common {

/// What one read of a file's tags found: the tag store's read, handed round whole, with its
/// six tags as Qt text.
struct FileRead
{
    /// The six tags; none when they could not be read soundly.
    std::optional<TagTexts> tags;
    /// Why they could not be read; empty when they were.
    QString error;
    /// The read itself, shared with the cache of the component that made it (with the tags
    /// only): its stamp, INFO items, CSET chunk and encoding.
    std::shared_ptr<const qm::tagstore::ReadResult> result;
    /// The code page the read took unmarked text that is not UTF-8 in (the read encoding).
    unsigned codePage = qm::tagstore::kDefaultFallbackCodePage;

    /// What the read saw; none without tags.
    std::optional<qm::tagstore::TagStamp> Stamp() const;
    /// How the tag text is encoded, as the tag store names it; empty without tags.
    QString Encoding() const;
    /// Every INFO item as text, decoded as the read was (ItemTextsOf()); empty without tags.
    std::vector<qm::tagstore::ItemText> ItemTexts() const;

    /// Equal when the tags, the error and every part of the reads behind them are.
    bool operator==(const FileRead &other) const;
};

/// Reads `path` through `tagCtrl` (shared lock and stamp as any read of it, and its cache).
FileRead ReadFile(CReelcapctrl &tagCtrl, const QString &path);

/// Reads the six tags of `path`; none, with `error` set, when they cannot be read soundly.
std::optional<TagTexts> ReadTagTexts(CReelcapctrl &tagCtrl, const QString &path, QString &error);

} // namespace qm::common
