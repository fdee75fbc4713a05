// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "browser/core/tree_image_list.h"

#include <QFileIconProvider>
#include <QIcon>
#include <QList>

/// The folder tree's image list with the platform's icons: the file-icon provider's computer,
/// drive and folder icons, and the theme's open-folder icon (the style's when the theme has
/// none).
class FolderIconList : public qm::browser::TreeImageList
{
public:
    void Clear() override;
    int AddBlank() override;
    int AddComputerIcon() override;
    int AddFolderIcon(const QString &path, bool open) override;
    void Remove(int index) override;
    void RemoveMany(const std::vector<int> &indexes) override;

    /// The icon at `index`; a null icon outside the list.
    QIcon At(int index) const;
    int Count() const { return static_cast<int>(m_icons.size()); }

private:
    int Append(const QIcon &icon);

    QFileIconProvider m_provider;
    QList<QIcon> m_icons;
};
