// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/folder_icon_list.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

void FolderIconList::Clear()
{
    m_icons.clear();
}

int FolderIconList::AddBlank()
{
    return Append(QIcon());
}

int FolderIconList::AddComputerIcon()
{
    return Append(m_provider.icon(QAbstractFileIconProvider::Computer));
}

int FolderIconList::AddFolderIcon(const QString &path, bool open)
{
    const QFileInfo info(path);
    const bool isDrive = info.isRoot();
    if (open && !isDrive) {
        return Append(
            QIcon::fromTheme(QStringLiteral("folder-open"),
                             QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon)));
    }
    if (isDrive) {
        return Append(m_provider.icon(QAbstractFileIconProvider::Drive));
    }
    return Append(m_provider.icon(info));
}

void FolderIconList::Remove(int index)
{
    if (index >= 0 && index < m_icons.size()) {
        m_icons.removeAt(index);
    }
}

void FolderIconList::RemoveMany(const std::vector<int> &indexes)
{
    qm::browser::RemoveEntries(m_icons, indexes);
}

QIcon FolderIconList::At(int index) const
{
    return index >= 0 && index < m_icons.size() ? m_icons[index] : QIcon();
}

int FolderIconList::Append(const QIcon &icon)
{
    m_icons.append(icon);
    return static_cast<int>(m_icons.size()) - 1;
}
