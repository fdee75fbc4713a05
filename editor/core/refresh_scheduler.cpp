// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/refresh_scheduler.h"

#include <QCoreApplication>

#include <algorithm>

namespace qm::editor {

// Spreads the work of a PreviewRefresh over the event loop, so that keys typed meanwhile are still
// handled. Post() queues a request that comes back as RefreshDue. Start() works out the visible
// rows and one slice, then OnSlice() queues itself again until no cell is pending, and
// ShowFinished() announces the columns.
RefreshScheduler::RefreshScheduler(PreviewModel &model, FileReader read, QObject *parent)
    : QObject(parent), m_model(model), m_refresh(model, std::move(read))
{}

void RefreshScheduler::Post(int which)
{
    ++m_posted;
    QMetaObject::invokeMethod(
        this,
        [this, which] {
            // Lowered before the signal, so that a slot sees only the requests still queued.
            --m_posted;
            emit RefreshDue(which);
        },
        Qt::QueuedConnection);
}

void RefreshScheduler::RunPosted()
{
    // This also runs a queued slice, which is a MetaCall event of this object too.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void RefreshScheduler::Start(const ExpansionSettings &settings, int which)
{
    m_refresh.Start(settings, which);
    if (m_model.rowCount() > 0) {
        for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
            m_previewed[static_cast<size_t>(k)] =
                m_previewed[static_cast<size_t>(k)] || which == 0 || which == k + 1;
        }
    }
    // The rows on screen first, then as many more as fit in a slice; the rest follows in
    // slices between the keys typed meanwhile.
    ComputeVisibleRows();
    m_refresh.Continue(kSliceMs);
    if (m_refresh.Busy()) {
        QueueSlice();
    } else {
        ShowFinished();
    }
}

void RefreshScheduler::ComputeVisibleRows()
{
    if (!m_refresh.Busy() || !m_visible) {
        return;
    }
    const auto [top, bottom] = m_visible();
    const int first = std::max(0, top);
    // With top and bottom both -1 this asks for rows 0 to 100, which ComputeRows() cuts to the
    // list.
    m_refresh.ComputeRows(first, bottom < 0 ? first + 100 : bottom);
}

void RefreshScheduler::Finish()
{
    m_refresh.Finish();
    ShowFinished();
}

void RefreshScheduler::QueueSlice()
{
    if (m_sliceQueued) {
        return;
    }
    m_sliceQueued = true;
    QMetaObject::invokeMethod(this, &RefreshScheduler::OnSlice, Qt::QueuedConnection);
}

void RefreshScheduler::OnSlice()
{
    // Cleared first, or QueueSlice() below would return early and the refresh would stall.
    m_sliceQueued = false;
    ComputeVisibleRows();
    if (m_refresh.Continue(kSliceMs)) {
        ShowFinished();
    } else {
        QueueSlice();
    }
}

void RefreshScheduler::ShowFinished()
{
    const int finished = m_refresh.TakeFinishedColumns();
    // A slice still queued when Finish() ran gets 0 here, as its columns were already taken.
    if (finished == 0) {
        return;
    }
    m_model.MarksChanged();
    emit ColumnsFinished(finished);
}

} // namespace qm::editor
