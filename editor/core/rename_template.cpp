// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/rename_template.h"

namespace qm::editor {

QString RenameTemplateError(const QString &)
{
    return QStringLiteral("renaming is not built yet");
}

FieldMask RenameTemplateFields(const QString &)
{
    return {};
}

bool RenameTemplateUsesName(const QString &)
{
    return false;
}

QString ExpandRenameTemplate(const RenameTemplate &tmpl, const QString &, int, const TagTexts &,
                             bool *nameRefused)
{
    if (nameRefused != nullptr) {
        *nameRefused = false;
    }
    return tmpl.text;
}

QString SafeNamePart(const QString &text)
{
    return text;
}

QString TrimName(const QString &name)
{
    return name;
}

} // namespace qm::editor
