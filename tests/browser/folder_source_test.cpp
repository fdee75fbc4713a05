// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/dir_tree_model.h"
#include "browser/core/folder_source.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using qm::browser::DirTreeModel;
using qm::browser::LocalFolderSource;

namespace {

// Runs the real folder reader on temporary folders, first by itself and then as the source of a
// tree model. The image list only counts its entries, which gives the model an index for each
// picture it adds. No test here looks at the pictures, so removing one just lowers the count.
class CountingImages : public qm::browser::TreeImageList
{
public:
    int count = 0;
    void Clear() override { count = 0; }
    int AddBlank() override { return count++; }
    int AddComputerIcon() override { return count++; }
    int AddFolderIcon(const QString &, bool) override { return count++; }
    void Remove(int) override { --count; }
};

// Opening for writing creates the file, and the destructor closes it. EXPECT is used because
// ASSERT cannot stand in a function that returns a value.
QString Touch(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
}

TEST(LocalFolderSource, ListsFoldersOnlyHiddenIncludedSortedByName)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir dir(temp.path());
    // gamma.avi is a folder and zeta below is a file without an extension, so names alone cannot
    // decide what is listed.
    for (const char *name : {"beta", "Alpha", ".hidden", "gamma.avi"}) {
        ASSERT_TRUE(dir.mkdir(QString::fromUtf8(name)));
    }
    Touch(dir.filePath(QStringLiteral("file.avi")));
    Touch(dir.filePath(QStringLiteral("zeta")));

    const LocalFolderSource source;
    EXPECT_EQ(source.SubFolders(temp.path() + QLatin1Char('/')),
              QStringList({QStringLiteral(".hidden"), QStringLiteral("Alpha"),
                           QStringLiteral("beta"), QStringLiteral("gamma.avi")}));
    EXPECT_TRUE(source.SubFolders(temp.path() + QStringLiteral("/missing/")).isEmpty());
    EXPECT_TRUE(source.Drives().contains(QStringLiteral("/")));
}

TEST(LocalFolderSource, TreeReachesARealFolderAndPrefersTheExactCase)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir dir(temp.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("Clips/new")));
    // Clips and clips must be two folders, which needs a case-sensitive file system. Elsewhere
    // this call would find the first one again.
    ASSERT_TRUE(dir.mkpath(QStringLiteral("clips")));

    LocalFolderSource source;
    CountingImages images;
    DirTreeModel model(source, images);
    model.InitTree();
    const auto expand = [&model](const QModelIndex &item) { model.Expand(item); };
    // Resolves symbolic links in the temporary path, so the walk and the expected paths use the
    // real folder names.
    const QString base = QDir(temp.path()).canonicalPath();

    // Trying both spellings matters: a search that ignored case would take the same folder twice
    // and fail in one of the rounds.
    for (const QString &name : {QStringLiteral("clips"), QStringLiteral("Clips")}) {
        const auto item = model.ExpandToPath(base + QLatin1Char('/') + name, expand);
        ASSERT_TRUE(item.has_value()) << name.toStdString();
        EXPECT_EQ(model.GetItemPath(*item), base + QLatin1Char('/') + name + QLatin1Char('/'));
    }
    EXPECT_FALSE(model.ExpandToPath(base + QStringLiteral("/clips/NEW"), expand).has_value())
        << "the exact clips has no sub-folder; Clips/new must not be taken instead";
    // Clips matches exactly, and below it NEW has no exact match, so the search falls back to new.
    const auto found = model.ExpandToPath(base + QStringLiteral("/Clips/NEW"), expand);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(model.GetItemPath(*found), base + QStringLiteral("/Clips/new/"));
}

} // namespace
