// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/preview_refresh.h"

#include "editor/core/template_guard.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace qm::editor {

PreviewRefresh::PreviewRefresh(PreviewModel &model, FileReader read)
    : m_model(model), m_read(std::move(read))
{}

void PreviewRefresh::Start(const ExpansionSettings &settings, int which)
{
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        if (which == 0 || which == k + 1) {
            m_settings[static_cast<size_t>(k)] = settings;
            m_active[static_cast<size_t>(k)] = true;
            m_model.MarkPending(k + 1);
        }
    }
    m_next = 0;
    FinishIfDone();
}

void PreviewRefresh::ComputeRow(int row)
{
    const bool written = m_model.IsWritten(row);
    if (m_generation != m_model.Reads().OldGeneration() ||
        m_old.size() != static_cast<size_t>(m_model.rowCount())) {
        m_old.assign(static_cast<size_t>(m_model.rowCount()), OldOfRow());
        m_generation = m_model.Reads().OldGeneration();
    }
    OldOfRow &known = m_old[static_cast<size_t>(row)];
    if (!known.known) {
        const QString path = m_model.Path(row);
        LastReads &reads = m_model.Reads();
        if (!written && !reads.HasOldTags(path)) {
            // Read even when no template asks for old values: the marks compare with them.
            reads.NoteRead(path, m_read(path));
        }
        const TagTexts *tags = reads.OldTagsOf(path);
        known.tags = tags != nullptr ? std::optional<TagTexts>(*tags) : std::nullopt;
        known.error = reads.OldReadError(path);
        known.known = !written;
    }
    const TagTexts *old = known.tags ? &*known.tags : nullptr;
    const QString &error = known.error;
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        if (!m_active[static_cast<size_t>(k)] || !m_model.IsPending(row, k + 1)) {
            continue;
        }
        if (written) {
            // A written file keeps what it was given: its tags now would make its values
            // anew from themselves ("{N}" once more).
            m_model.SetCell(row, k + 1, m_model.Cell(row, k + 1), std::nullopt);
            continue;
        }
        bool fromOld = false;
        const OldValueSource oldValue = [old, &fromOld](int field) {
            fromOld = true;
            // A file that cannot be read gives empty old values; its row then says why.
            return old != nullptr && field >= 0 && field < qm::tagstore::kFieldCount
                       ? (*old)[static_cast<size_t>(field)]
                       : QString();
        };
        bool nameRefused = false;
        QString refusal;
        std::optional<QString> value =
            ExpandFieldForPreview(m_settings[static_cast<size_t>(k)], k, m_model.BaseNameOf(row),
                                  row, oldValue, &nameRefused, refusal);
        if (!value) {
            // The cell says why, and the save refuses the file with the same words.
            m_model.SetCell(row, k + 1, refusal, refusal);
            continue;
        }
        m_model.SetCell(row, k + 1, std::move(*value),
                        fromOld ? std::optional<QString>(error) : std::nullopt, nameRefused);
    }
}

void PreviewRefresh::ComputeRows(int first, int last)
{
    if (!Busy()) {
        return;
    }
    first = std::max(first, 0);
    last = std::min(last, m_model.rowCount() - 1);
    for (int row = first; row <= last; ++row) {
        ComputeRow(row);
    }
    m_model.CellsChanged(first, last);
    // The slices need not look at these rows again when they are the next ones.
    if (m_next >= first && m_next <= last) {
        m_next = last + 1;
    }
    FinishIfDone();
}

bool PreviewRefresh::Continue(int budgetMs)
{
    if (!Busy()) {
        return true;
    }
    QElapsedTimer timer;
    timer.start();
    const int rows = m_model.rowCount();
    const int first = m_next;
    while (m_next < rows) {
        ComputeRow(m_next++);
        // Asked after every row: a row whose file is read from a slow share can take
        // milliseconds, and the clock costs far less than a row.
        if (timer.elapsed() >= budgetMs) {
            break;
        }
    }
    m_model.CellsChanged(first, m_next - 1);
    FinishIfDone();
    return !Busy();
}

void PreviewRefresh::Finish()
{
    while (!Continue(1000)) {
    }
}

bool PreviewRefresh::Busy() const
{
    return std::find(m_active.begin(), m_active.end(), true) != m_active.end();
}

int PreviewRefresh::TakeFinishedColumns()
{
    return std::exchange(m_finished, 0);
}

void PreviewRefresh::FinishIfDone()
{
    if (m_next < m_model.rowCount()) {
        return;
    }
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        if (m_active[static_cast<size_t>(k)]) {
            m_active[static_cast<size_t>(k)] = false;
            m_finished |= 1 << (k + 1);
        }
    }
}

} // namespace qm::editor
