// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/read_ahead.h"
#include "editor/core/preview_model.h"
#include "editor/core/template_engine.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace qm::editor {

/// Reads the tags of the file at `path` once, with the stamp of that read.
using FileReader = std::function<qm::common::FileRead(const QString &path)>;

/// Works out the tag cells of a PreviewModel a few rows at a time, so that a long list never
/// holds up typing: the rows on screen first (ComputeRows), the rest in short slices
/// (Continue). Each file's tags are read once, through the reader, when its row is first
/// worked out, and kept in the model with the stamp of that read; every later refresh takes
/// its old values ("{N}") from there. Cells not yet worked out stay marked pending in the
/// model, which plans them as refused rather than write them.
class PreviewRefresh
{
public:
    /// `model` must outlive this object.
    PreviewRefresh(PreviewModel &model, FileReader read);

    /// Asks for tag columns anew with `settings`: all six when `which` is 0, otherwise field
    /// `which` - 1 alone. Nothing is worked out yet; a column asked for again starts over.
    void Start(const ExpansionSettings &settings, int which);
    /// Works out now the pending cells of rows `first` to `last` (clamped to the list).
    void ComputeRows(int first, int last);
    /// Works out pending cells from the top for about `budgetMs` milliseconds (at least one
    /// row). Returns true when every cell is worked out.
    bool Continue(int budgetMs);
    /// Works out every pending cell.
    void Finish();
    /// Some cell asked for is not worked out yet.
    bool Busy() const;
    /// The tag columns (1 to kFieldCount, bit k set for column k) finished since the last
    /// call.
    int TakeFinishedColumns();

private:
    void ComputeRow(int row);
    void FinishIfDone();

    PreviewModel &m_model;
    FileReader m_read;
    std::array<ExpansionSettings, qm::tagstore::kFieldCount> m_settings;
    FieldMask m_active{};
    int m_next = 0; ///< the first row that may still hold a pending cell
    int m_finished = 0;
    /// Each row's old tags and read error as noted in the model, copied on first use so that
    /// a keystroke does not look each file up again (valid for m_generation).
    struct OldOfRow
    {
        std::optional<TagTexts> tags;
        QString error;
        bool known = false;
    };
    std::vector<OldOfRow> m_old;
    int m_generation = -1;
};

} // namespace qm::editor
