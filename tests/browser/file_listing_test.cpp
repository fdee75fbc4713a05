// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/file_listing.h"
#include "common/core/path_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using qm::browser::FolderEntry;
using qm::browser::ListAviFiles;
using qm::browser::ListedFile;
using qm::browser::ShowInFileList;
using qm::browser::SizeText;

namespace {

// Checks the file list from its parts upwards: first the size text, then the filter on hand-made
// entries, and last the listing of a real temporary folder. The listing returns names with byte
// counts, while the rounded text comes from a separate call. The tests share no state, but the
// last one needs a POSIX system for its named pipe and for a file name that is not valid UTF-8.
TEST(SizeText, WholeMebibytesAtAnySize)
{
    // Sizes are rounded down: 1'572'864 bytes are one and a half mebibytes and give "1 Mb". The
    // last two cases lie at and beyond the 32-bit limit, and the LL suffix keeps the product
    // itself from overflowing int.
    const std::pair<qint64, const char *> cases[] = {
        {0, "0 Mb"},         {1'048'575, "0 Mb"},          {1'048'576, "1 Mb"},
        {1'572'864, "1 Mb"}, {4'294'967'295LL, "4095 Mb"}, {5LL * 1024 * 1024 * 1024, "5120 Mb"},
    };
    for (const auto &[bytes, text] : cases) {
        EXPECT_EQ(SizeText(bytes), QString::fromUtf8(text)) << bytes;
    }
}

TEST(ShowInFileList, OnlyWritableVisibleRegularAviFiles)
{
    // After name and size the flags mean regular file, hidden and writable, in that order.
    const FolderEntry plain{QStringLiteral("movie.avi"), 10, true, false, true};
    const std::pair<FolderEntry, bool> cases[] = {
        {plain, true},
        {{QStringLiteral("movie.AVI"), 10, true, false, true}, true},
        {{QStringLiteral("movie.aVi"), 10, true, false, true}, true},
        {{QStringLiteral("movie.avi.txt"), 10, true, false, true}, false},
        {{QStringLiteral("movieavi"), 10, true, false, true}, false},
        {{QStringLiteral("x.avi"), 0, false, false, true}, false},  // a folder, pipe or device
        {{QStringLiteral(".x.avi"), 0, true, true, true}, false},   // hidden
        {{QStringLiteral("ro.avi"), 0, true, false, false}, false}, // read-only
    };
    for (const auto &[entry, shown] : cases) {
        EXPECT_EQ(ShowInFileList(entry), shown) << entry.name.toStdString();
    }
}

TEST(ListAviFiles, FiltersARealFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir dir(temp.path());
    // Gives a file its size through resize(), without writing any data. A failed ASSERT leaves
    // just this lambda, not the test.
    const auto write = [&dir](const char *name, qint64 size) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
    };
    write("movie.AVI", 1'572'864);
    write("b.avi", 3);
    write("a.avi", 1'048'575);
    write(".hidden.avi", 1);
    write("notes.txt", 1);
    write("clip.avi.bak", 1);
    ASSERT_TRUE(dir.mkdir(QStringLiteral("x.avi")));
    // The pipe has a matching name, so only its kind can keep it out of the list.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.avi"))).constData(), 0644),
              0);
    // The link is followed: it is listed under its own name with the 1'048'575 bytes of its
    // target.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("a.avi")),
                            dir.filePath(QStringLiteral("link.avi"))));
    // A Latin-1 name is listed under its exact bytes, so it is the file that is then read.
    const std::filesystem::path latin1 = ToStdPath(temp.path()) / "d\xe9.avi";
    // The temporary stream closes at the end of this statement, so all five bytes are on disk
    // before the folder is listed.
    std::ofstream(latin1, std::ios::binary) << "12345";

    // Sorted by name, whereas the files were created in another order.
    const QList<ListedFile> expected = {
        {QStringLiteral("a.avi"), 1'048'575},     {QStringLiteral("b.avi"), 3},
        {PathFromBytes("d\xe9.avi"), 5},          {QStringLiteral("link.avi"), 1'048'575},
        {QStringLiteral("movie.AVI"), 1'572'864},
    };
    EXPECT_EQ(ListAviFiles(temp.path() + QLatin1Char('/')), expected);
    EXPECT_TRUE(ListAviFiles(temp.path() + QStringLiteral("/missing/")).isEmpty());
    // Entry 2 is the Latin-1 name, and turning it back into a path must give the same bytes.
    EXPECT_EQ(ToStdPath(temp.path() + QLatin1Char('/') + expected[2].name), latin1);
    // Qt cannot remove it with the folder: it would look for another name.
    std::filesystem::remove(latin1);
}

} // namespace
