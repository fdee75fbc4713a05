// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/field_table.h"

#include <QCoreApplication>

namespace qm::common {

namespace {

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

// A field in the right half of an edit dialog row needs the left half's field before it.
constexpr bool HalvesPaired()
{
    for (std::size_t k = 0; k < kFields.size(); ++k) {
        if (kFields[k].editSpan == EditSpan::RightHalf &&
            (k == 0 || kFields[k - 1].editSpan != EditSpan::LeftHalf ||
             kFields[k - 1].editRow != kFields[k].editRow)) {
            return false;
        }
    }
    return true;
}
static_assert(HalvesPaired(), "a right-half field shares the row of a left-half field");

} // namespace

QString DisplayName(int index)
{
    return QCoreApplication::translate("FieldTable", FieldAt(index).name);
}

QString DisplayLabel(int index)
{
    return QCoreApplication::translate("FieldTable", FieldAt(index).label);
}

QString FixedTemplate(int index, int year)
{
    const QString text = QString::fromUtf8(FieldAt(index).fixedTemplate);
    return text.contains(QStringLiteral("%1")) ? text.arg(year) : text;
}

QString DefaultTemplate(int index, int year)
{
    const QString fixed = FixedTemplate(index, year);
    return fixed.isEmpty() ? QStringLiteral("{N}") : fixed;
}

} // namespace qm::common
