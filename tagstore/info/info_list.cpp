// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/info_list.h"

#include "tagstore/info/code_page.h"
#include "tagstore/info/info_names.h"
#include "tagstore/info/tag_text.h"
#include "tagstore/riff/bytes.h"

#include <algorithm>
#include <array>

namespace qm::tagstore {
namespace {

constexpr std::uint32_t IdOf(const char *text)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

constexpr std::array<std::uint32_t, kFieldCount> kFieldIds = [] {
    std::array<std::uint32_t, kFieldCount> ids{};
    for (int k = 0; k < kFieldCount; ++k) {
        ids[static_cast<std::size_t>(k)] = IdOf(kInfoIds[static_cast<std::size_t>(k)]);
    }
    return ids;
}();
static_assert(kFieldIds[0] == FourCc("INAM"));

// Order in which missing fields are appended: Title, Author, Copyright, Comment, Category, Genre.
constexpr std::array<Field, kFieldCount> kAppendOrder = {
    Field::Title, Field::Author, Field::Copyright, Field::Comment, Field::Category, Field::Genre,
};
// A field left out of the list above would never be written (the array's last places would
// repeat Title): every field must stand in it once.
static_assert(
    [] {
        std::array<bool, kFieldCount> seen{};
        for (const Field f : kAppendOrder) {
            if (seen[static_cast<std::size_t>(f)])
                return false;
            seen[static_cast<std::size_t>(f)] = true;
        }
        return true;
    }(),
    "kAppendOrder must name every field once");

bool PrintableIdAt(std::string_view bytes, std::size_t pos)
{
    if (pos > bytes.size() || bytes.size() - pos < 4)
        return false;
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                       bytes.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                       [](char c) { return c >= 0x20 && c <= 0x7E; });
}

} // namespace

std::uint32_t FieldId(Field field)
{
    return kFieldIds[static_cast<std::size_t>(field)];
}

int FieldOfId(std::uint32_t id)
{
    const auto it = std::find(kFieldIds.begin(), kFieldIds.end(), id);
    return it == kFieldIds.end() ? -1 : static_cast<int>(it - kFieldIds.begin());
}

std::vector<InfoItem> ParseInfoItems(std::string_view bytes, bool &damaged)
{
    std::vector<InfoItem> items;
    std::size_t pos = 0;
    while (bytes.size() - pos >= 8) {
        const std::uint32_t id = GetLe32(bytes.data() + pos);
        const std::uint32_t size = GetLe32(bytes.data() + pos + 4);
        if (size > bytes.size() - pos - 8) {
            damaged = true; // the item runs past its list: drop it and the rest
            break;
        }
        items.push_back(InfoItem{id, std::string(bytes.substr(pos + 8, size))});
        pos += 8 + static_cast<std::size_t>(size);
        if (size & 1U) {
            // Some writers leave out the pad byte; trust the id that is actually there.
            if (!(PrintableIdAt(bytes, pos) && !PrintableIdAt(bytes, pos + 1)))
                pos = std::min(pos + 1, bytes.size());
        }
    }
    return items;
}

std::uint64_t InfoListSize(const std::vector<InfoItem> &items)
{
    std::uint64_t size = 12;
    for (const InfoItem &item : items)
        size += 8 + item.data.size() + (item.data.size() & 1U);
    return size;
}

std::string RenderInfoList(const std::vector<InfoItem> &items)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(InfoListSize(items)));
    out += "LIST";
    AppendLe32(out, static_cast<std::uint32_t>(InfoListSize(items) - 8));
    out += "INFO";
    for (const InfoItem &item : items) {
        AppendLe32(out, item.id);
        AppendLe32(out, static_cast<std::uint32_t>(item.data.size()));
        out += item.data;
        if (item.data.size() & 1U)
            out.push_back('\0');
    }
    return out;
}

namespace {

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

void MergeTags(const std::vector<InfoItem> &items, unsigned fallbackCodePage, TagSet &tags)
{
    for (const InfoItem &item : items) {
        const int field = FieldOfId(item.id);
        if (field >= 0)
            tags[field] = DecodeTagText(item.data, fallbackCodePage);
    }
}

void MergeTags(const std::vector<InfoItem> &items, const TextPage &page, TagSet &tags)
{
    for (const InfoItem &item : items) {
        if (const int field = FieldOfId(item.id); field >= 0)
            tags[field] = DecodeItemText(item.data, page);
    }
}

bool HasUtf16Bom(std::string_view bytes)
{
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

bool NeedsUtf8Mark(const std::vector<InfoItem> &items)
{
    return std::any_of(items.begin(), items.end(), [](const InfoItem &item) {
        return !IsAscii(item.data) && !HasUtf16Bom(item.data);
    });
}

namespace {

/// The bytes of an item up to its first NUL: the text every reader sees.
std::string_view TextBytes(std::string_view bytes)
{
    return bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
}

/// The code page the bytes of an item (not UTF-16) are read in when their list is read with
/// `page`: a marked page holds for every item, an unmarked one for what is not UTF-8.
unsigned PageOfBytes(std::string_view bytes, const TextPage &page)
{
    if (page.marked || !IsStrictUtf8(TextBytes(bytes)))
        return page.codePage;
    return kUtf8CodePage;
}

/// True when `bytes`, made in code page `written`, read back as the same text in a list read
/// with `page`.
bool ReadsAsWritten(std::string_view bytes, unsigned written, const TextPage &page)
{
    const unsigned read = PageOfBytes(bytes, page);
    if (read == written)
        return true;
    const std::optional<std::u16string> meant = DecodeCodePage(TextBytes(bytes), written);
    return meant && DecodeCodePage(TextBytes(bytes), read) == meant;
}

/// What an item is called in a reason: "Software (ISFT)", or just its id.
std::string ItemNote(std::uint32_t id)
{
    const std::string label = InfoItemLabel(id);
    return PrintableId(id) && label != IdText(id) ? label + " (" + IdText(id) + ")" : label;
}

/// One item of the list being built: its bytes as read (and the page they were read with),
/// or the new text this write gives it.
struct Slot
{
    std::uint32_t id = 0;
    std::string bytes;
    TextPage page;
    std::optional<std::u16string> text; ///< a new value
};

/// Builds the list BuildInfoList() describes, in three groups: the six fields, the other
/// items, the items whose id is not printable.
class ListBuilder
{
public:
    ListBuilder(const std::vector<std::vector<InfoItem>> &lists, const std::vector<TextPage> &pages,
                TagEncoding encoding, unsigned fallbackCodePage)
        : m_lists(lists), m_pages(pages), m_encoding(encoding), m_fallback(fallbackCodePage)
    {}

    void Gather(const TagSet &tags);
    bool SetItems(const std::vector<ItemText> &items);
    std::optional<std::vector<InfoItem>> Finish(bool recode);

    ListRefusal refusal;

private:
    TextPage PageOf(std::size_t list) const
    {
        return list < m_pages.size() ? m_pages[list] : TextPage{m_fallback, false};
    }
    std::vector<Slot> &GroupOf(std::uint32_t id) { return PrintableId(id) ? m_others : m_odd; }
    void SetItem(const ItemText &edit);
    bool Refuse(TagDetail detail, std::uint32_t id, std::string note);
    std::optional<std::string> BytesOf(const Slot &slot, const TextPage &newPage);
    std::optional<std::string> Rewritten(const Slot &slot, const TextPage &newPage);

    const std::vector<std::vector<InfoItem>> &m_lists;
    const std::vector<TextPage> &m_pages;
    TagEncoding m_encoding;
    unsigned m_fallback;
    std::vector<Slot> m_fields;
    std::vector<Slot> m_others;
    std::vector<Slot> m_odd;
    bool m_changed = false; ///< some text differs from what the file reads as
};

void ListBuilder::Gather(const TagSet &tags)
{
    // The bytes each field shows now: the last occurrence wins, as when reading.
    std::array<std::optional<Slot>, kFieldCount> current;
    for (std::size_t li = 0; li < m_lists.size(); ++li) {
        for (const InfoItem &item : m_lists[li]) {
            if (const int field = FieldOfId(item.id); field >= 0)
                current[static_cast<std::size_t>(field)] = Slot{item.id, item.data, PageOf(li), {}};
        }
    }
    std::array<bool, kFieldCount> done{};
    const auto place = [&](int field) {
        const auto f = static_cast<std::size_t>(field);
        done[f] = true;
        const std::u16string &value = tags[field];
        const std::optional<Slot> &old = current[f];
        const std::u16string oldValue = old ? DecodeItemText(old->bytes, old->page) : u"";
        m_changed = m_changed || oldValue != value;
        if (value.empty())
            return;
        if (old && oldValue == value) {
            // An unchanged value in another encoding than the write's is written again.
            m_changed =
                m_changed || !(IsAscii(old->bytes) || HasUtf16Bom(old->bytes) ||
                               PageOfBytes(old->bytes, old->page) == CodePageOf(m_encoding));
            m_fields.push_back(*old);
        } else {
            m_fields.push_back(Slot{FieldId(static_cast<Field>(field)), {}, {}, value});
        }
    };
    for (std::size_t li = 0; li < m_lists.size(); ++li) {
        for (const InfoItem &item : m_lists[li]) {
            const int field = FieldOfId(item.id);
            if (field >= 0) {
                if (!done[static_cast<std::size_t>(field)])
                    place(field);
                continue;
            }
            std::vector<Slot> &group = GroupOf(item.id);
            const bool known = std::any_of(group.begin(), group.end(), [&item](const Slot &s) {
                return s.id == item.id && s.bytes == item.data;
            });
            if (li == 0 || !known)
                group.push_back(Slot{item.id, item.data, PageOf(li), {}});
        }
    }
    for (const Field f : kAppendOrder) {
        if (!done[static_cast<std::size_t>(f)])
            place(static_cast<int>(f));
    }
}

bool ListBuilder::SetItems(const std::vector<ItemText> &items)
{
    for (const ItemText &edit : items) {
        if (FieldOfId(edit.id) >= 0)
            return Refuse(TagDetail::ItemIsAField, edit.id, ItemNote(edit.id));
        SetItem(edit);
    }
    return true;
}

void ListBuilder::SetItem(const ItemText &edit)
{
    std::vector<Slot> &group = GroupOf(edit.id);
    const auto withId = [&edit](const Slot &s) { return s.id == edit.id; };
    const auto first = std::find_if(group.begin(), group.end(), withId);
    if (edit.text.empty() || first == group.end()) {
        // Removed (every item with the id), or new: after the other items it goes with.
        const auto gone = std::remove_if(group.begin(), group.end(), withId);
        m_changed = m_changed || gone != group.end() || !edit.text.empty();
        group.erase(gone, group.end());
        if (!edit.text.empty())
            group.push_back(Slot{edit.id, {}, {}, edit.text});
        return;
    }
    // The first item with the id takes the value where it stands; the others go.
    const auto later = std::remove_if(first + 1, group.end(), withId);
    m_changed = m_changed || later != group.end();
    group.erase(later, group.end());
    if ((first->text ? *first->text : DecodeItemText(first->bytes, first->page)) != edit.text) {
        first->text = edit.text;
        m_changed = true;
    }
}

bool ListBuilder::Refuse(TagDetail detail, std::uint32_t id, std::string note)
{
    refusal = ListRefusal{detail, id, std::move(note)};
    return false;
}

std::optional<std::vector<InfoItem>> ListBuilder::Finish(bool recode)
{
    // Bytes already in the write encoding stay as they are, recoded or not: a recode differs
    // in that it writes the list even when no text changes.
    if (!m_changed && !recode && m_lists.size() <= 1)
        return m_lists.empty() ? std::vector<InfoItem>() : m_lists.front();
    std::vector<Slot> slots = std::move(m_fields);
    slots.insert(slots.end(), m_others.begin(), m_others.end());
    slots.insert(slots.end(), m_odd.begin(), m_odd.end());
    // A UTF-8 list is marked when some item is not ASCII; written again in UTF-8, an item
    // stays so, and a new value is so exactly when its text is.
    const bool marked = m_encoding == TagEncoding::Utf8 &&
                        std::any_of(slots.begin(), slots.end(), [](const Slot &s) {
                            if (s.text)
                                return std::any_of(s.text->begin(), s.text->end(),
                                                   [](char16_t c) { return c >= 0x80; });
                            return !IsAscii(s.bytes) && !HasUtf16Bom(s.bytes);
                        });
    const TextPage newPage = marked ? TextPage{kUtf8CodePage, true} : TextPage{m_fallback, false};
    std::vector<InfoItem> out;
    for (const Slot &slot : slots) {
        std::optional<std::string> bytes = BytesOf(slot, newPage);
        if (!bytes)
            return std::nullopt;
        // A kept item stays even when it holds no bytes: only a new value may go.
        if (!bytes->empty() || !slot.text)
            out.push_back(InfoItem{slot.id, std::move(*bytes)});
    }
    return out;
}

/// The bytes `slot` gets in a list read with `newPage`; empty for a new value that holds
/// nothing to store (it goes) or a kept item that held none.
std::optional<std::string> ListBuilder::BytesOf(const Slot &slot, const TextPage &newPage)
{
    const unsigned page = CodePageOf(m_encoding);
    if (slot.text) {
        std::optional<std::string> bytes = EncodeCodePage(*slot.text, page);
        if (!bytes || !ReadsAsWritten(*bytes, page, newPage)) {
            Refuse(TagDetail::NotInEncoding, slot.id, ItemNote(slot.id));
            return std::nullopt;
        }
        // NUL-terminated, and of an even size, as ffmpeg writes items.
        if (!bytes->empty())
            bytes->append(bytes->size() % 2 == 0 ? 2 : 1, '\0');
        return bytes;
    }
    if (IsAscii(slot.bytes) || HasUtf16Bom(slot.bytes))
        return slot.bytes;
    const unsigned was = PageOfBytes(slot.bytes, slot.page);
    if (was == page && ReadsAsWritten(slot.bytes, page, newPage))
        return slot.bytes;
    return Rewritten(slot, newPage);
}

/// The bytes of a kept item read in another code page than the write's, written again in it.
std::optional<std::string> ListBuilder::Rewritten(const Slot &slot, const TextPage &newPage)
{
    const unsigned was = PageOfBytes(slot.bytes, slot.page);
    if (!CodePageAvailable(was)) {
        Refuse(TagDetail::CodePageUnavailable, slot.id, CodePageName(was));
        return std::nullopt;
    }
    const std::optional<std::u16string> text = DecodeCodePage(TextBytes(slot.bytes), was);
    if (!text) {
        Refuse(TagDetail::KeptItemUnreadable, slot.id, ItemNote(slot.id));
        return std::nullopt;
    }
    const unsigned page = CodePageOf(m_encoding);
    std::optional<std::string> bytes = EncodeCodePage(*text, page);
    if (!bytes || DecodeCodePage(*bytes, page) != text || !ReadsAsWritten(*bytes, page, newPage)) {
        Refuse(TagDetail::KeptItemNotInEncoding, slot.id, ItemNote(slot.id));
        return std::nullopt;
    }
    bytes->append(bytes->size() % 2 == 0 ? 2 : 1, '\0');
    return bytes;
}

} // namespace

std::optional<std::vector<InfoItem>> BuildInfoList(const std::vector<std::vector<InfoItem>> &lists,
                                                   const std::vector<TextPage> &pages,
                                                   const InfoEdit &edit, TagEncoding encoding,
                                                   unsigned fallbackCodePage, ListRefusal &refusal)
{
    ListBuilder builder(lists, pages, encoding, fallbackCodePage);
    builder.Gather(edit.tags);
    std::optional<std::vector<InfoItem>> items;
    if (builder.SetItems(edit.items))
        items = builder.Finish(edit.recode);
    refusal = builder.refusal;
    return items;
}

std::vector<InfoItem> ApplyTags(const std::vector<std::vector<InfoItem>> &lists, const TagSet &tags,
                                unsigned fallbackCodePage, TagEncoding encoding, int *unencodable)
{
    ListRefusal refusal;
    std::optional<std::vector<InfoItem>> items =
        BuildInfoList(lists, {}, InfoEdit{tags, {}, false}, encoding, fallbackCodePage, refusal);
    if (!items && unencodable != nullptr)
        *unencodable = FieldOfId(refusal.id);
    return items ? std::move(*items) : std::vector<InfoItem>();
}

} // namespace qm::tagstore
