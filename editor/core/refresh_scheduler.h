// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "editor/core/preview_refresh.h"

#include <QObject>

#include <functional>
#include <utility>

namespace qm::editor {

/// Runs the tag editor's preview refreshes: each edit posts one, in order, and a refresh works
/// out the rows on screen at once, then the others in short slices from the event loop, so
/// that a long list never holds up typing. It keeps which fields were worked out for the
/// history lists.
class RefreshScheduler : public QObject
{
    Q_OBJECT

public:
    /// Time in milliseconds one slice may take before typing gets its turn: under one frame.
    static constexpr int kSliceMs = 8;

    /// Works on `model` (which must outlive this object), reading each file through `read`.
    RefreshScheduler(PreviewModel &model, FileReader read, QObject *parent = nullptr);

    /// Tells where the rows on screen are: the first and the last (-1 when not known), as a
    /// view's rowAt() gives them.
    void SetVisibleRows(std::function<std::pair<int, int>()> rows) { m_visible = std::move(rows); }
    /// Queues a refresh of every field (`which` 0) or of field `which` - 1: RefreshDue(which)
    /// asks for it when it runs, after those posted before.
    void Post(int which);
    /// Runs the refreshes queued now, in order.
    void RunPosted();
    bool HasPosted() const { return m_posted > 0; }
    /// Starts a refresh with `settings` (see PreviewRefresh::Start()): the rows on screen and as
    /// many more as fit in a slice now, the rest from the event loop.
    void Start(const ExpansionSettings &settings, int which);
    /// Works out now the pending cells of the rows on screen (after a scroll).
    void ComputeVisibleRows();
    /// Works out every pending cell now.
    void Finish();
    /// Per field: it was worked out at least once while there were rows.
    const FieldMask &Previewed() const { return m_previewed; }

signals:
    /// A posted refresh is due: answer with Start().
    void RefreshDue(int which);
    /// Tag columns finished (bit k set for column k), their marks already announced.
    void ColumnsFinished(int columns);

private:
    void QueueSlice();
    void OnSlice();
    void ShowFinished();

    PreviewModel &m_model;
    PreviewRefresh m_refresh;
    std::function<std::pair<int, int>()> m_visible;
    FieldMask m_previewed{};
    int m_posted = 0;
    bool m_sliceQueued = false;
};

} // namespace qm::editor
