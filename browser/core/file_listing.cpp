// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/file_listing.h"

#include "common/core/avi_name.h"
#include "common/core/path_text.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace qm::browser {

bool ShowInFileList(const FolderEntry &entry)
{
    return qm::common::IsAviName(entry.name) && entry.isRegularFile && !entry.isHidden &&
           entry.isWritable;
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
#ifdef _WIN32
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
#else
    // Names are bytes here, and need not be UTF-8: each is kept exactly (PathFromBytes()), so
    // that the file read and written is the one listed. Qt's listing would give another name.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(
             ToStdPath(folder), std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        FolderEntry entry;
        entry.name = FromStdPath(it->path().filename());
        // The stat calls are kept to the AVI names.
        if (!qm::common::IsAviName(entry.name)) {
            continue;
        }
        std::error_code statError;
        const std::filesystem::path &path = it->path();
        entry.isRegularFile = std::filesystem::is_regular_file(path, statError);
        entry.size = entry.isRegularFile
                         ? static_cast<qint64>(std::filesystem::file_size(path, statError))
                         : 0;
        entry.isHidden = entry.name.startsWith(QLatin1Char('.'));
        entry.isWritable = ::access(path.c_str(), W_OK) == 0;
        if (!statError && ShowInFileList(entry)) {
            files.append(ListedFile{entry.name, entry.size});
        }
    }
#endif
    std::sort(files.begin(), files.end(), [](const ListedFile &a, const ListedFile &b) {
        const int byCase = a.name.compare(b.name, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : a.name < b.name;
    });
    return files;
}

} // namespace qm::browser
