// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/file_read.h"

#include "common/core/status_text.h"
#include "tagstore/reelcap_ctrl.h"

namespace qm::common {

// Reads tags through the tag control and keeps the outcome as one value that can be queried and
// compared. ReadFile() sets the tags and the shared result together or leaves both empty, so the
// accessors need to test only the result.
std::optional<qm::tagstore::TagStamp> FileRead::Stamp() const
{
    return result ? std::optional(result->stamp) : std::nullopt;
}

QString FileRead::Encoding() const
{
    return result ? QString::fromStdString(result->encoding) : QString();
}

std::vector<qm::tagstore::ItemText> FileRead::ItemTexts() const
{
    return result ? qm::tagstore::ItemTextsOf(*result, codePage)
                  : std::vector<qm::tagstore::ItemText>();
}

bool FileRead::operator==(const FileRead &other) const
{
    // The negations compare whether each side has a result, not which one it is.
    if (tags != other.tags || error != other.error || codePage != other.codePage ||
        !result != !other.result) {
        return false;
    }
    // Both are null or both are set here; one shared read needs no comparison member by member.
    if (!result || result == other.result) {
        return true;
    }
    const qm::tagstore::ReadResult &a = *result;
    const qm::tagstore::ReadResult &b = *other.result;
    return a.status == b.status && a.tags == b.tags && a.detail == b.detail && a.stamp == b.stamp &&
           a.items == b.items && a.cset == b.cset && a.encoding == b.encoding;
}

FileRead ReadFile(CReelcapctrl &tagCtrl, const QString &path)
{
    FileRead read;
    // Kept with the read, so that ItemTexts() decodes the items later with this same code page.
    read.codePage = tagCtrl.FallbackCodePage();
    tagCtrl.FileName(ToStdPath(path));
    std::shared_ptr<const qm::tagstore::ReadResult> result = tagCtrl.Read();
    // The error belongs to the control's latest call, so it is fetched straight after the read.
    read.error = LastErrorText(tagCtrl);
    if (read.error.isEmpty() && result) {
        read.tags = FromTagSet(result->tags);
        read.result = std::move(result);
    }
    return read;
}

std::optional<TagTexts> ReadTagTexts(CReelcapctrl &tagCtrl, const QString &path, QString &error)
{
    tagCtrl.FileName(ToStdPath(path));
    const qm::tagstore::TagSet tags = tagCtrl.GetTags();
    // Assigned on success too, which clears any text the caller's string held before.
    error = LastErrorText(tagCtrl);
    if (!error.isEmpty()) {
        return std::nullopt;
    }
    return FromTagSet(tags);
}

} // namespace qm::common
