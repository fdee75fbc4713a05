// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Parses fuzzed INFO list payloads, renders them again and checks the round trip; then lays
// fuzzed tag values over the items and checks that a value that cannot be stored as given
// refuses the list, and otherwise that exactly those values read back, that the
// other items keep their bytes and order, and that each of the six ids appears once at most.
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_support.h"
#include "tagstore/info/info_list.h"
#include "tagstore/info/info_names.h"

#include <algorithm>

namespace qm::fuzz {

using tagstore::InfoItem;

namespace {

std::uint32_t Le32(const std::string &bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

} // namespace

void CheckInfoList(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    const unsigned codePage = (in.Byte() & 1U) != 0 ? 1252 : 28591;
    const std::size_t payloadSize = in.Integer<std::uint16_t>();
    const std::string_view payload = in.Take(payloadSize);
    tagstore::TagSet tags;
    for (int field = 0; field < tagstore::kFieldCount; ++field)
        tags[field] = WideText(in.Until(0));

    bool damaged = false;
    const std::vector<InfoItem> items = tagstore::ParseInfoItems(payload, damaged);

    // Render and parse again: the same items, nothing damaged, sizes that add up.
    const std::string rendered = tagstore::RenderInfoList(items);
    QM_FUZZ_CHECK(rendered.size() == tagstore::InfoListSize(items));
    QM_FUZZ_CHECK(rendered.size() >= 12 && rendered.size() % 2 == 0);
    QM_FUZZ_CHECK(rendered.compare(0, 4, "LIST") == 0 && rendered.compare(8, 4, "INFO") == 0);
    QM_FUZZ_CHECK(Le32(rendered, 4) == rendered.size() - 8);
    bool damagedAgain = false;
    const std::vector<InfoItem> again =
        tagstore::ParseInfoItems(std::string_view(rendered).substr(12), damagedAgain);
    QM_FUZZ_CHECK(!damagedAgain);
    QM_FUZZ_CHECK(again == items);

    // New values over these items.
    int unencodable = -1;
    const std::vector<InfoItem> updated =
        tagstore::ApplyTags({items}, tags, codePage, tagstore::TagEncoding::Utf8, &unencodable);
    if (unencodable >= 0) {
        // Refused: only a value that would not read back as given (a lone surrogate) is.
        QM_FUZZ_CHECK(!StorableText(tags[unencodable]));
        return;
    }
    tagstore::TagSet readBack;
    tagstore::MergeTags(updated, codePage, readBack);
    for (int field = 0; field < tagstore::kFieldCount; ++field) {
        if (StorableText(tags[field]))
            QM_FUZZ_CHECK(readBack[field] == tags[field]);
    }
    // A list that changes no text comes back as it is; otherwise each of the six ids stands
    // once at most, every other item stays, reading as before, in its order, and those whose
    // id is not printable go last. A list with bytes that are not ASCII is marked as UTF-8.
    if (updated == items)
        return;
    for (int field = 0; field < tagstore::kFieldCount; ++field) {
        const std::uint32_t id = tagstore::FieldId(static_cast<tagstore::Field>(field));
        QM_FUZZ_CHECK(std::count_if(updated.begin(), updated.end(),
                                    [id](const InfoItem &item) { return item.id == id; }) <= 1);
    }
    const unsigned readPage = tagstore::NeedsUtf8Mark(updated) ? 65001 : codePage;
    std::vector<std::pair<std::uint32_t, std::u16string>> othersBefore;
    std::vector<std::pair<std::uint32_t, std::u16string>> othersAfter;
    for (const bool printable : {true, false}) {
        for (const InfoItem &item : items) {
            if (tagstore::FieldOfId(item.id) < 0 && tagstore::PrintableId(item.id) == printable)
                othersBefore.emplace_back(item.id, tagstore::DecodeTagText(item.data, codePage));
        }
    }
    for (const InfoItem &item : updated) {
        if (tagstore::FieldOfId(item.id) < 0)
            othersAfter.emplace_back(item.id, tagstore::DecodeTagText(item.data, readPage));
    }
    QM_FUZZ_CHECK(othersBefore == othersAfter);
}

} // namespace qm::fuzz

#ifndef QM_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    qm::fuzz::CheckInfoList(data, size);
    return 0;
}
#endif
