// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/dir_tree_model.h"

#include <QAbstractItemModelTester>
#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

using qm::browser::DirTreeModel;
using qm::browser::FolderSource;
using qm::browser::TreeImageList;

namespace {

/// Folders in memory: folder path ("/" separators, ending in "/") to sub-folder names.
class FakeFolders : public FolderSource
{
public:
    QStringList drives;
    QMap<QString, QStringList> folders;
    // Logs each folder asked for, in call order, so tests can prove what was not read. It is
    // mutable because SubFolders() is const.
    mutable QStringList reads;

    QStringList Drives() const override { return drives; }
    QStringList SubFolders(const QString &folder) const override
    {
        reads.append(folder);
        // A path without an entry gives an empty list, so a leaf and a folder that cannot be read
        // look the same to the model.
        return folders.value(folder);
    }
};

/// Image list that names its entries after what they show.
class NamedImages : public TreeImageList
{
public:
    // The position in this list is the image index. Removing an entry therefore moves all later
    // ones down, and the text at an index tells whose picture it is.
    QStringList entries;

    void Clear() override { entries.clear(); }
    int AddBlank() override { return Append(QStringLiteral("blank")); }
    int AddComputerIcon() override { return Append(QStringLiteral("computer")); }
    int AddFolderIcon(const QString &path, bool open) override
    {
        return Append((open ? QStringLiteral("open:") : QStringLiteral("icon:")) + path);
    }
    void Remove(int index) override
    {
        // A failed ASSERT returns from this function only, so a bad index is reported and
        // removeAt() is not reached, but the test itself goes on.
        ASSERT_GE(index, 2) << "the blank entries are never removed";
        ASSERT_LT(index, entries.size());
        entries.removeAt(index);
    }
    void RemoveMany(const std::vector<int> &indexes) override
    {
        ASSERT_FALSE(indexes.empty());
        ASSERT_GE(indexes.front(), 2) << "the blank entries are never removed";
        ASSERT_LT(indexes.back(), entries.size());
        // Looks for a neighbour pair whose left value is not smaller: {3, 5, 5} stops at the two
        // fives, {3, 4, 7} finds none and gives end(). Once the order holds, the checks on front()
        // and back() bound every index between them.
        ASSERT_TRUE(std::adjacent_find(indexes.begin(), indexes.end(), std::greater_equal<>()) ==
                    indexes.end())
            << "ascending, without repeats";
        qm::browser::RemoveEntries(entries, indexes);
    }

private:
    int Append(const QString &entry)
    {
        entries.append(entry);
        // The index of the new entry is the size after appending minus one, so the third entry
        // gets 2.
        return static_cast<int>(entries.size()) - 1;
    }
};

// Fixture with one drive "/" and a few folders below it. The constructor fills the fake source and
// builds the tree, but opens nothing. Tests then change the source, open or collapse items, and
// compare the picture list with the items that are left.
class DirTreeModelTest : public ::testing::Test
{
protected:
    DirTreeModelTest()
    {
        fs.drives = {QStringLiteral("/")};
        fs.folders[QStringLiteral("/")] = {QStringLiteral("home"), QStringLiteral("srv")};
        fs.folders[QStringLiteral("/home/")] = {QStringLiteral("ann"), QStringLiteral("bob")};
        fs.folders[QStringLiteral("/home/ann/")] = {QStringLiteral("Videos"),
                                                    QStringLiteral(".cache")};
        fs.folders[QStringLiteral("/home/ann/Videos/")] = {QStringLiteral("Holiday")};
        fs.folders[QStringLiteral("/srv/")] = {QStringLiteral("media")};
        // Runs after the model tester is attached, so building the tree is checked too. A test
        // that replaces the drives calls it again to start over.
        model.InitTree();
    }

    // ExpandToPath() opens each level through this callback. It holds the fixture's this pointer,
    // so it must not outlive the test.
    DirTreeModel::ExpandFn Expander()
    {
        return [this](const QModelIndex &item) { model.Expand(item); };
    }

    // Turns "not found" into an invalid index, so callers check isValid(). The last folder of the
    // path is opened as well, not only its parents. An empty path is better tested on
    // ExpandToPath() itself, since the difference between "not found" and an invalid index is lost
    // here.
    QModelIndex Walk(const QString &path)
    {
        const auto item = model.ExpandToPath(path, Expander());
        return item ? *item : QModelIndex();
    }

    QStringList ChildTexts(const QModelIndex &parent) const
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            texts.append(model.index(row, 0, parent).data().toString());
        }
        return texts;
    }

    /// Every drive and folder item shows its own two entries, and the list holds nothing
    /// else: two blanks, the computer picture, two entries per item.
    void ExpectImagesMatchItems()
    {
        int items = 0;
        // A std::function, because the lambda has to call itself by name. It captures by
        // reference, so each level of the recursion adds to the same items count.
        std::function<void(const QModelIndex &)> visit = [&](const QModelIndex &parent) {
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex item = model.index(row, 0, parent);
                const int image = item.data(DirTreeModel::ImageRole).toInt();
                const int selected = item.data(DirTreeModel::SelectedImageRole).toInt();
                // Placeholders are tested first and own no entries: they share blank entry 0 for
                // both states and are not counted in items.
                if (item.data(DirTreeModel::PlaceholderRole).toBool()) {
                    EXPECT_EQ(image, 0);
                    EXPECT_EQ(selected, 0);
                } else if (item == model.RootItem()) {
                    // value() gives an empty string for an index out of range, so a stale index
                    // fails the comparison instead of crashing the test.
                    EXPECT_EQ(images.entries.value(image), QStringLiteral("computer"));
                } else {
                    ++items;
                    const QString path = model.GetItemPath(item);
                    EXPECT_EQ(images.entries.value(image), QStringLiteral("icon:") + path);
                    EXPECT_EQ(images.entries.value(selected), QStringLiteral("open:") + path);
                }
                visit(item);
            }
        };
        visit(QModelIndex());
        // Catches entries left behind by removed items, which the checks above cannot see. Three
        // unopened drives, for example, must give 3 + 2 * 3 = 9 entries.
        EXPECT_EQ(images.entries.size(), 3 + 2 * items);
    }

    // The order of these members matters: the model is built on the source and the image list, and
    // the tester watches the model. Destruction runs the other way round, so each one goes before
    // what it uses.
    FakeFolders fs;
    NamedImages images;
    DirTreeModel model{fs, images};
    // In Fatal mode any broken rule of the Qt model interface, such as a row change that was not
    // announced properly, ends the test run at once.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(DirTreeModelTest, StartsWithComputerAndOnePlaceholder)
{
    const QModelIndex root = model.RootItem();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(root.data().toString(), QStringLiteral("Computer"));
    ASSERT_EQ(model.rowCount(root), 1);
    // The placeholder is what gives Computer an expand button while its drives are still unknown.
    EXPECT_TRUE(model.index(0, 0, root).data(DirTreeModel::PlaceholderRole).toBool());
    EXPECT_EQ(images.entries, QStringList({QStringLiteral("blank"), QStringLiteral("blank"),
                                           QStringLiteral("computer")}));
    EXPECT_TRUE(fs.reads.isEmpty()) << "nothing is read before an item is expanded";
}

TEST_F(DirTreeModelTest, ExpandingComputerListsDrivesInOrderEachWithAButton)
{
    // "/" sorts before "C:/", so a model that sorted the drives itself would fail here.
    fs.drives = {QStringLiteral("C:/"), QStringLiteral("D:/"), QStringLiteral("/")};
    model.InitTree();
    model.Expand(model.RootItem());
    // The root index is fetched after InitTree(), because an index from before a rebuild must not
    // be used again.
    const QModelIndex root = model.RootItem();
    ASSERT_EQ(model.rowCount(root), 3);
    for (int row = 0; row < 3; ++row) {
        const QModelIndex drive = model.index(row, 0, root);
        EXPECT_EQ(model.GetItemPath(drive), fs.drives[row]);
        EXPECT_EQ(model.rowCount(drive), 1) << "placeholder under " << row;
    }
    ExpectImagesMatchItems();
}

TEST_F(DirTreeModelTest, ExpandReadsOneLevelAndDropsThePlaceholderOfALeaf)
{
    const QModelIndex ann = Walk(QStringLiteral("/home/ann"));
    ASSERT_TRUE(ann.isValid());
    EXPECT_EQ(ChildTexts(ann), QStringList({QStringLiteral("Videos"), QStringLiteral(".cache")}))
        << "hidden folders are listed, in the order the source gives";
    const QModelIndex cache = model.FindChildItem(QStringLiteral(".cache"), ann);
    EXPECT_EQ(model.rowCount(cache), 1) << "unread folders keep their placeholder";
    // Opening ann lists .cache as a row but must not look inside it.
    EXPECT_FALSE(fs.reads.contains(QStringLiteral("/home/ann/.cache/")));

    model.Expand(cache); // no sub-folders: no children, no button
    EXPECT_EQ(model.rowCount(cache), 0);
    // Videos was listed while it still had a sub-folder. The source loses it before it is opened,
    // so the row stays and only the placeholder goes.
    const QModelIndex missing = model.FindChildItem(QStringLiteral("Videos"), ann);
    fs.folders.remove(QStringLiteral("/home/ann/Videos/")); // a folder that cannot be read
    model.Expand(missing);
    EXPECT_EQ(model.rowCount(missing), 0);
    ExpectImagesMatchItems();
}

TEST_F(DirTreeModelTest, CollapseThrowsTheLevelAwayAndExpandReadsItAgain)
{
    const QModelIndex home = Walk(QStringLiteral("/home"));
    // Opening ann as well makes the collapse drop two levels: ann and bob, and below ann Videos
    // and .cache.
    model.Expand(model.FindChildItem(QStringLiteral("ann"), home));
    model.Collapse(home);
    ASSERT_EQ(model.rowCount(home), 1);
    EXPECT_TRUE(model.index(0, 0, home).data(DirTreeModel::PlaceholderRole).toBool());
    // Only "/", home and srv are left, so the list must be back to 3 + 2 * 3 = 9 entries.
    ExpectImagesMatchItems();

    fs.folders[QStringLiteral("/home/")].append(QStringLiteral("carol"));
    // Forgets the earlier reads, so that the next check sees those of the second expansion alone.
    fs.reads.clear();
    model.Expand(home);
    // A single read shows that ann, although open before the collapse, is not opened again along
    // with home.
    EXPECT_EQ(fs.reads, QStringList({QStringLiteral("/home/")}));
    EXPECT_EQ(ChildTexts(home),
              QStringList({QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("carol")}));
    ExpectImagesMatchItems();
}

TEST_F(DirTreeModelTest, ItemPaths)
{
    const QModelIndex holiday = Walk(QStringLiteral("/home/ann/Videos/Holiday"));
    ASSERT_TRUE(holiday.isValid());
    const QModelIndex drive = model.index(0, 0, model.RootItem());
    EXPECT_EQ(model.GetItemPath(model.RootItem()), QString());
    EXPECT_EQ(model.GetItemPath(drive), QStringLiteral("/"));
    // A path is the drive's root string followed by each folder name and a "/", which is also the
    // form used to ask the source for sub-folders.
    EXPECT_EQ(model.GetItemPath(holiday), QStringLiteral("/home/ann/Videos/Holiday/"));
    EXPECT_EQ(model.GetItemPath(model.index(0, 0, holiday)), QString()) << "placeholder";
}

struct ExpandCase
{
    const char *path;
    const char *reached; // item path reached; nullptr: not found
};

// GoogleTest finds this overload by argument type and names the case by its path. Without it a
// failure would print the raw bytes of the struct.
void PrintTo(const ExpandCase &c, std::ostream *os)
{
    *os << '"' << c.path << '"';
}

class ExpandToPathTest : public DirTreeModelTest, public ::testing::WithParamInterface<ExpandCase>
{};

// The new content of /srv/ takes effect although the tree already exists, since a folder is not
// read until it is opened.
TEST_P(ExpandToPathTest, ReachesTheFolderOrStopsAtTheMissingComponent)
{
    // Two folders that differ only in letter case, as a case-sensitive file system allows.
    fs.folders[QStringLiteral("/srv/")] = {QStringLiteral("media"), QStringLiteral("Media"),
                                           QStringLiteral("Film")};
    const ExpandCase c = GetParam();
    const auto item = model.ExpandToPath(QString::fromUtf8(c.path), Expander());
    if (c.reached == nullptr) {
        EXPECT_FALSE(item.has_value());
    } else {
        ASSERT_TRUE(item.has_value());
        // For an empty path both an invalid index and the root item count as Computer.
        const QString reached = item->isValid() && *item != model.RootItem()
                                    ? model.GetItemPath(*item)
                                    : QStringLiteral("Computer");
        EXPECT_EQ(reached, QString::fromUtf8(c.reached));
    }
    // Holds for the failing paths too: levels opened before the missing name keep their items and
    // their pictures.
    ExpectImagesMatchItems();
}

// Repeated and trailing slashes are skipped. An exact name wins over one that differs in case, so
// Media is reached although media is listed first. Without an exact match the first name that fits
// regardless of case is taken, so MEDIA gives media. A path that does not begin at a drive is not
// found.
INSTANTIATE_TEST_SUITE_P(Paths, ExpandToPathTest,
                         ::testing::Values(ExpandCase{"", "Computer"}, ExpandCase{"/", "/"},
                                           ExpandCase{"/home/ann/Videos/", "/home/ann/Videos/"},
                                           ExpandCase{"//home///ann", "/home/ann/"},
                                           ExpandCase{"/srv/media", "/srv/media/"},
                                           ExpandCase{"/srv/Media", "/srv/Media/"},
                                           ExpandCase{"/srv/MEDIA", "/srv/media/"},
                                           ExpandCase{"/srv/film", "/srv/Film/"},
                                           ExpandCase{"/HOME/Ann/videos", "/home/ann/Videos/"},
                                           ExpandCase{"/home/nobody/Videos", nullptr},
                                           ExpandCase{"relative/path", nullptr}));

TEST_F(DirTreeModelTest, AMissingComponentLeavesTheLevelsFoundSoFarExpanded)
{
    // The walk has to open ann to learn that Music is absent, and the failure does not close it
    // again.
    EXPECT_FALSE(model.ExpandToPath(QStringLiteral("/home/ann/Music"), Expander()));
    const QModelIndex drive = model.index(0, 0, model.RootItem());
    const QModelIndex home = model.FindChildItem(QStringLiteral("home"), drive);
    const QModelIndex ann = model.FindChildItem(QStringLiteral("ann"), home);
    EXPECT_TRUE(model.IsExpanded(home));
    EXPECT_TRUE(model.IsExpanded(ann));
    EXPECT_EQ(ChildTexts(ann), QStringList({QStringLiteral("Videos"), QStringLiteral(".cache")}));
}

TEST_F(DirTreeModelTest, DrivesAreFoundByTheirRootStringWithLettersUpperCased)
{
    fs.drives = {QStringLiteral("C:/"), QStringLiteral("D:/")};
    fs.folders[QStringLiteral("C:/")] = {QStringLiteral("Windows")};
    model.InitTree();
    // Both parts differ in case from the tree: c: must find the drive C:/, and windows the folder
    // Windows.
    const auto item = model.ExpandToPath(QStringLiteral("c:/windows"), Expander());
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(model.GetItemPath(*item), QStringLiteral("C:/Windows/"));
    // The drive is found without the slash at the end of its root string.
    EXPECT_EQ(model.FindChildItem(QStringLiteral("d:"), model.RootItem()),
              model.index(1, 0, model.RootItem()));
    EXPECT_FALSE(model.FindChildItem(QStringLiteral("D:\\"), model.RootItem()).isValid())
        << "a drive is matched on its root string, not on its shown name";
}

TEST_F(DirTreeModelTest, EveryItemKeepsItsOwnIconsAfterSubtreesAreCollapsed)
{
    // Open three branches, then collapse the middle ones: each removal shifts every later
    // entry, and the items that stay must still point at their own pictures.
    Walk(QStringLiteral("/home/ann/Videos/Holiday"));
    Walk(QStringLiteral("/home/bob"));
    Walk(QStringLiteral("/srv/media"));
    ExpectImagesMatchItems();

    const QModelIndex drive = model.index(0, 0, model.RootItem());
    const QModelIndex home = model.FindChildItem(QStringLiteral("home"), drive);
    const QModelIndex ann = model.FindChildItem(QStringLiteral("ann"), home);
    // Holiday's two entries were added before those of media, so dropping them moves media's
    // pictures down by two.
    model.Collapse(model.FindChildItem(QStringLiteral("Videos"), ann));
    ExpectImagesMatchItems();
    // Takes out several items in one step, among them the already collapsed Videos, whose own pair
    // must go exactly once.
    model.Collapse(home);
    ExpectImagesMatchItems();
    EXPECT_TRUE(Walk(QStringLiteral("/srv/media")).isValid());
    model.Collapse(model.RootItem());
    ExpectImagesMatchItems();
    // No drive or folder is left, so just the two blanks and the computer picture remain.
    EXPECT_EQ(images.entries.size(), 3);
}

TEST(UpperAscii, ChangesOnlyAsciiLetters)
{
    EXPECT_EQ(qm::browser::UpperAscii(QStringLiteral("abz-\u00e9\u00df/x1")),
              QStringLiteral("ABZ-\u00e9\u00df/X1"));
}

} // namespace
