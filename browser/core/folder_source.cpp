// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/folder_source.h"

#include <QDir>
#include <QFileInfo>

namespace qm::browser {

QStringList LocalFolderSource::Drives() const
{
    QStringList drives;
    const QFileInfoList roots = QDir::drives();
    for (const QFileInfo &root : roots) {
        QString path = root.absoluteFilePath();
        if (!path.endsWith(QLatin1Char('/'))) {
            path += QLatin1Char('/');
        }
        drives.append(path);
    }
    return drives;
}

QStringList LocalFolderSource::SubFolders(const QString &folder) const
{
    // QDir::Dirs also lists links to folders, as the platform's folder search does.
    const QDir dir(folder);
    return dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDir::Name | QDir::IgnoreCase);
}

} // namespace qm::browser
