// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/field_table.h"

#include <QCoreApplication>

namespace qm::common {

namespace {

// Checks the field table while compiling and gives a field's captions and templates by its index.
// Callers index the table directly, so a row's position must equal its field number; the
// assertions stop the build when rows are out of order or a right-half field has no partner.
constexpr bool TableInFieldOrder()
{
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        if (static_cast<int>(kFields[static_cast<std::size_t>(k)].id) != k ||
            kFields[static_cast<std::size_t>(k)].previewColumn != k + 1) {
            return false;
        }
    }
    return true;
}
static_assert(TableInFieldOrder(), "the field table follows TagSet order");

// A field in the right half of an edit dialog row needs a left-half field on that row.
constexpr bool HalvesPaired()
{
    for (const FieldInfo &right : kFields) {
        if (right.editSpan != EditSpan::RightHalf) {
            continue;
        }
        bool paired = false;
        for (const FieldInfo &left : kFields) {
            // The partner may stand anywhere in the table: Genre, right half of row 4, finds
            // Category.
            paired =
                paired || (left.editSpan == EditSpan::LeftHalf && left.editRow == right.editRow);
        }
        if (!paired) {
            return false;
        }
    }
    return true;
}
static_assert(HalvesPaired(), "a right-half field shares the row of a left-half field");

} // namespace

QString DisplayName(int index)
{
    // The context must match the one QT_TRANSLATE_NOOP marks the names with, or the lookup falls
    // back to English.
    return QCoreApplication::translate("FieldTable", FieldAt(index).name);
}

QString DisplayLabel(int index)
{
    return QCoreApplication::translate("FieldTable", FieldAt(index).label);
}

QString FixedTemplate(int index, int year)
{
    const QString text = QString::fromUtf8(FieldAt(index).fixedTemplate);
    // QString::arg() warns when its text has no place marker, so "{F}" is returned as it stands.
    return text.contains(QStringLiteral("%1")) ? text.arg(year) : text;
}

QString DefaultTemplate(int index, int year)
{
    const QString fixed = FixedTemplate(index, year);
    return fixed.isEmpty() ? QStringLiteral("{N}") : fixed;
}

} // namespace qm::common
