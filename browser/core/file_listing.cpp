// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/file_listing.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace qm::browser {

bool IsAviName(const QString &name)
{
    return name.endsWith(QLatin1String(".avi"), Qt::CaseInsensitive);
}

bool ShowInFileList(const FolderEntry &entry)
{
    return IsAviName(entry.name) && entry.isRegularFile && !entry.isHidden && entry.isWritable;
}

QString SizeText(qint64 bytes)
{
    constexpr qint64 kMebibyte = 1024 * 1024;
    return QCoreApplication::translate("FileListing", "%1 Mb").arg(bytes / kMebibyte);
}

QList<ListedFile> ListAviFiles(const QString &folder)
{
    QList<ListedFile> files;
    if (folder.isEmpty()) {
        return files;
    }
    // The name filter keeps the stat calls to the AVI names; QDir matches it with letter case
    // ignored. Hidden entries are asked for so that ShowInFileList decides about them.
    QDirIterator it(folder, {QStringLiteral("*.avi")},
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        FolderEntry entry;
        entry.name = info.fileName();
        entry.size = info.size();
        entry.isRegularFile = info.isFile();
        entry.isHidden = info.isHidden();
        entry.isWritable = info.isWritable();
        if (ShowInFileList(entry)) {
            files.append(ListedFile{entry.name, entry.size});
        }
    }
    std::sort(files.begin(), files.end(), [](const ListedFile &a, const ListedFile &b) {
        const int byCase = a.name.compare(b.name, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : a.name < b.name;
    });
    return files;
}

} // namespace qm::browser
