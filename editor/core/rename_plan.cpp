// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/rename_plan.h"

#include "common/core/path_text.h"
#include "editor/core/template_engine.h"
#include "tagstore/file_ops.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <system_error>

namespace qm::editor {

namespace {

using qm::common::BatchItem;

/// Where the name begins in `path`: after its last separator.
qsizetype NameStart(const QString &path)
{
    qsizetype start = path.lastIndexOf(u'/') + 1;
#ifdef Q_OS_WIN
    start = std::max(start, path.lastIndexOf(u'\\') + 1);
#endif
    return start;
}

QString FileName(const QString &path)
{
    return path.mid(NameStart(path));
}

QString Folder(const QString &path)
{
    return path.left(NameStart(path));
}

QString Shown(const QString &path)
{
    return PathForDisplay(FileName(path));
}

/// The key under which two names of one folder clash: the folder as it is, the name without
/// its letter case.
QString ClashKey(const QString &path)
{
    return Folder(path) + FileName(path).toCaseFolded();
}

/// Why the new base name `newBase` (with `extension`) cannot be given; empty when it can.
QString NameRefusal(const QString &newBase, const QString &extension)
{
    if (newBase.isEmpty()) {
        return QCoreApplication::translate(
            "RenamePlan", "The template gives it an empty name; the file was not renamed.");
    }
    const qsizetype bytes = PathBytes(newBase + extension).size();
    if (bytes > kMaxNameBytes) {
        return QCoreApplication::translate(
                   "RenamePlan",
                   "Its new name would be %1 bytes long, more than the %2 a name may have; the "
                   "file was not renamed.")
            .arg(bytes)
            .arg(kMaxNameBytes);
    }
    return {};
}

bool SameFile(const qm::tagstore::FileInfo &a, const qm::tagstore::FileInfo &b)
{
    return a.device == b.device && a.inode == b.inode;
}

/// Files a clash names before it counts the rest: a group of thousands (a template without a
/// counter) would otherwise give each file a reason the size of the whole batch.
constexpr qsizetype kClashNamesShown = 3;

/// Refuses every item of a group that would take one name (or names equal but for letter
/// case), each naming the others (the first kClashNamesShown, then how many more).
void RefuseClashes(QList<BatchItem> &items, const QList<qsizetype> &group)
{
    for (const qsizetype i : group) {
        QStringList others;
        for (const qsizetype j : group) {
            if (j != i && others.size() < kClashNamesShown) {
                others.append(Shown(items[j].path));
            }
        }
        QString named = u'"' + others.join(QStringLiteral("\", \"")) + u'"';
        if (const qsizetype more = group.size() - 1 - others.size(); more > 0) {
            named += more == 1 ? QCoreApplication::translate("RenamePlan", " and 1 more file")
                               : QCoreApplication::translate("RenamePlan", " and %n more files",
                                                             nullptr, int(more));
        }
        items[i].refusal =
            QCoreApplication::translate(
                "RenamePlan",
                "Its new name \"%1\" is also the new name of %2 (or differs only in letter "
                "case); no file of the batch was given it.")
                .arg(Shown(items[i].renameTo), named);
    }
}

/// Refuses the items whose new name is another file's name in the batch, or the new name of
/// another item, ignoring letter case.
void RefuseBatchClashes(QList<BatchItem> &items)
{
    QHash<QString, QList<qsizetype>> targets;
    QHash<QString, qsizetype> sources;
    for (qsizetype i = 0; i < items.size(); ++i) {
        sources.insert(ClashKey(items[i].path), i);
        if (items[i].refusal.isEmpty() && items[i].renameTo != items[i].path) {
            targets[ClashKey(items[i].renameTo)].append(i);
        }
    }
    for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
        if (it.value().size() > 1) {
            RefuseClashes(items, it.value());
            continue;
        }
        BatchItem &item = items[it.value().first()];
        const qsizetype other = sources.value(it.key(), -1);
        // A file of the batch holds the name even when it moves away: no chains or swaps.
        if (other >= 0 && ClashKey(items[other].path) != ClashKey(item.path)) {
            item.refusal =
                QCoreApplication::translate(
                    "RenamePlan", "Its new name \"%1\" is the name of %2 (or differs from it only "
                                  "in letter case); a rename never replaces a file.")
                    .arg(Shown(item.renameTo), u'"' + Shown(items[other].path) + u'"');
        }
    }
}

/// Why `item` cannot take its new name as the folder stands; empty when it can.
QString TargetRefusal(const BatchItem &item, qm::tagstore::FileOps &ops)
{
    qm::tagstore::FileInfo target;
    const std::error_code missing = ops.StatPath(ToStdPath(item.renameTo), target);
    if (missing == std::errc::no_such_file_or_directory) {
        return {};
    }
    if (missing) {
        return QCoreApplication::translate(
                   "RenamePlan",
                   "Its new name \"%1\" cannot be looked at (%2); the file was not renamed.")
            .arg(Shown(item.renameTo), QString::fromStdString(missing.message()));
    }
    qm::tagstore::FileInfo source;
    if (const std::error_code gone = ops.StatPath(ToStdPath(item.path), source)) {
        return QCoreApplication::translate("RenamePlan",
                                           "It cannot be looked at (%1); the file was not renamed.")
            .arg(QString::fromStdString(gone.message()));
    }
    if (!SameFile(source, target)) {
        return QCoreApplication::translate("RenamePlan",
                                           "\"%1\" exists already; a rename never replaces a file.")
            .arg(Shown(item.renameTo));
    }
    if (item.renameTo.compare(item.path, Qt::CaseInsensitive) != 0) {
        return QCoreApplication::translate(
                   "RenamePlan",
                   "\"%1\" is already another name of this file (a hard link); the file was not "
                   "renamed.")
            .arg(Shown(item.renameTo));
    }
    // The same file under a name that differs in letter case only: a file system that
    // ignores case shows the file itself. With more names than one, it may instead be a
    // second name of it that differs in case, which the rename would have to replace.
    if (target.linkCount > 1) {
        return QCoreApplication::translate(
                   "RenamePlan",
                   "\"%1\" may be another name of this file (it has hard links); the file was "
                   "not renamed.")
            .arg(Shown(item.renameTo));
    }
    return {};
}

/// A name in the folder of `item` that no file has and no item of the batch takes, for a
/// change of letter case to pass through: ".NEW NAME.quillmark-rename-N" (a leading dot,
/// which no planned name keeps), or ".quillmark-rename-N" where that would be too long.
QString FreeViaName(const BatchItem &item, const QSet<QString> &taken, qm::tagstore::FileOps &ops)
{
    const QString folder = Folder(item.path);
    const QString newName = FileName(item.renameTo);
    for (int n = 1;; ++n) {
        const QString tail = QStringLiteral(".quillmark-rename-%1").arg(n);
        QString name = u'.' + newName + tail;
        if (PathBytes(name).size() > kMaxNameBytes) {
            name = tail;
        }
        QString via = folder + name;
        qm::tagstore::FileInfo info;
        if (!taken.contains(ClashKey(via)) &&
            ops.StatPath(ToStdPath(via), info) == std::errc::no_such_file_or_directory) {
            return via;
        }
    }
}

} // namespace

qm::common::BatchItem PlanRename(const qm::common::FileRead &read, const QString &path,
                                 int position, const RenameTemplate &tmpl)
{
    BatchItem item;
    item.path = path;
    item.position = position;
    item.oldTags = read.tags;
    item.readError = read.error;
    if (!read.tags) {
        item.refusal =
            read.error.isEmpty()
                ? QCoreApplication::translate("RenamePlan", "Its tags could not be read.")
                : read.error;
        return item;
    }
    item.stamp = read.Stamp();
    item.read = read.result;
    // A rename writes no tag: the values stay what the file holds.
    item.newTags = *read.tags;
    const FieldMask fields = RenameTemplateFields(tmpl.text);
    item.dependsOnOld = std::find(fields.begin(), fields.end(), true) != fields.end();
    if (const QString error = RenameTemplateError(tmpl.text); !error.isEmpty()) {
        item.refusal = error;
        return item;
    }
    const QString name = FileName(path);
    const QString baseName = BaseName(name);
    const QString extension = name.mid(baseName.size());
    bool nameRefused = false;
    const QString newBase =
        ExpandRenameTemplate(tmpl, baseName, position, *read.tags, &nameRefused);
    if (nameRefused) {
        item.refusal = QCoreApplication::translate(
            "RenamePlan", "Its name is not valid text (UTF-8), so {F} cannot put it into a new "
                          "name; the file was not renamed.");
        return item;
    }
    item.refusal = NameRefusal(newBase, extension);
    if (item.refusal.isEmpty()) {
        item.renameTo = Folder(path) + newBase + extension;
    }
    return item;
}

void CheckRenameTargets(QList<qm::common::BatchItem> &items, qm::tagstore::FileOps &ops)
{
    RefuseBatchClashes(items);
    QSet<QString> taken;
    for (const BatchItem &item : items) {
        taken.insert(ClashKey(item.path));
        taken.insert(ClashKey(item.renameTo));
    }
    for (BatchItem &item : items) {
        if (!item.refusal.isEmpty() || item.renameTo.isEmpty() || item.renameTo == item.path) {
            continue;
        }
        item.refusal = TargetRefusal(item, ops);
        if (item.refusal.isEmpty() && ClashKey(item.renameTo) == ClashKey(item.path)) {
            item.renameVia = FreeViaName(item, taken, ops);
            taken.insert(ClashKey(item.renameVia));
        }
    }
}

} // namespace qm::editor
