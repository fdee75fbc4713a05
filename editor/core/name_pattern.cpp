// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/name_pattern.h"

namespace qm::editor {

std::optional<NamePattern> NamePattern::Parse(const QString &, QString &error)
{
    error = QStringLiteral("name patterns are not built yet");
    return std::nullopt;
}

FieldMask NamePattern::Fields() const
{
    return {};
}

std::optional<TagTexts> NamePattern::Match(const QString &) const
{
    return std::nullopt;
}

QString NoMatchRefusal(const QString &baseName)
{
    return baseName;
}

qm::common::ValueMaker FromNameMaker(const NamePattern &)
{
    return [](int, const QString &, const qm::common::OldTagSource &, QString &reason) {
        reason = QStringLiteral("name patterns are not built yet");
        return std::optional<TagTexts>();
    };
}

} // namespace qm::editor
