// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tests/support/avi_builder.h"

#include <QString>
#include <QStringList>

#include <string>

namespace qm::bench {

/// The `index`-th small clip of a batch benchmark: a few tags as ffmpeg leaves them ("Clip
/// <index>", "Ann", "first cut") and 512 bytes of room beside them, so every write is in place.
inline qm::test::AviRecipe SmallClipRecipe(int index)
{
    qm::test::AviRecipe recipe;
    recipe.info = {{"ISFT", std::string("Lavf58\0", 7)},
                   {"INAM", "Clip " + std::to_string(index) + '\0'},
                   {"IART", std::string("Ann\0", 4)},
                   {"ICMT", std::string("first cut\0", 10)}};
    recipe.junkAfterInfo = 512;
    return recipe;
}

/// `count` small clips (clip0.avi, clip1.avi, ...) in a temporary folder, gone with the object.
struct SmallClips
{
    qm::test::TempFolder folder;
    QStringList paths;

    explicit SmallClips(int count)
    {
        for (int i = 0; i < count; ++i) {
            const auto path = folder / ("clip" + std::to_string(i) + ".avi");
            qm::test::WriteFileBytes(path, qm::test::BuildAvi(SmallClipRecipe(i)));
            paths.append(QString::fromStdString(path.string()));
        }
    }
};

} // namespace qm::bench
