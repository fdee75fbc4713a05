// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "browser/core/folder_source.h"

namespace qm::bench {

/// One drive "/" holding one folder "big" with `count` sub-folders, in memory.
class ManyFolders : public qm::browser::FolderSource
{
public:
    explicit ManyFolders(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_names.append(QStringLiteral("folder%1").arg(i));
        }
    }
    QStringList Drives() const override { return {QStringLiteral("/")}; }
    QStringList SubFolders(const QString &folder) const override
    {
        return folder == QStringLiteral("/big/") ? m_names : QStringList{QStringLiteral("big")};
    }

private:
    QStringList m_names;
};

} // namespace qm::bench
