// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/tags_from_name_dlg.h"

#include "browser/gui/dialog_parts.h"
#include "common/core/field_table.h"
#include "common/core/message_sink.h"
#include "common/core/throttled_progress.h"
#include "common/core/window_placement.h"
#include "common/gui/progress_wnd.h"
#include "common/gui/wait_cursor.h"
#include "editor/core/edit_save.h"
#include "editor/core/history_list.h"
#include "editor/core/name_pattern.h"
#include "editor/gui/journaled_save.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using qm::common::BatchItem;
using qm::editor::NamePattern;

namespace {

// Takes tag values out of file names with a typed pattern, previews them, and writes them as one
// batch. Plan() serves both the preview and the write: it reads the pattern box, m_paths and
// m_reads anew at each call and stores nothing. Entry i of m_reads belongs to entry i of m_paths,
// and Save() replaces reads in place to keep it so. Save() also collects finished files in
// m_written, so when some files fail the dialog stays open and the next start takes only the rest.
const qm::common::PlacementKeys kPlacementKeys{
    QStringLiteral("Position X4"), QStringLiteral("Position Y4"), QStringLiteral("Size X4"),
    QStringLiteral("Size Y4")};

/// Where the patterns used are kept, newest first.
const QString kHistorySection = QStringLiteral("Name Pattern");
// Most patterns the history keeps; RememberPattern() drops the oldest beyond it.
constexpr int kHistoryMaximum = 20;

/// Smallest outer size of the dialog, in pixels.
constexpr QSize kMinimumSize(480, 360);

/// The item may be written: it matched, and it changes the file.
bool Writes(const BatchItem &item)
{
    // The order matters: `oldTags` may be unset, and it is dereferenced only after the test in the
    // middle.
    return item.refusal.isEmpty() && item.oldTags && item.newTags != *item.oldTags;
}

} // namespace

CTagsFromNameDlg::CTagsFromNameDlg(const AppServices &services, const QStringList &paths,
                                   const QList<qm::common::FileRead> &reads, QWidget *parent)
    : CPlacedDialog(services.settings, kPlacementKeys, kMinimumSize, parent), m_services(services),
      m_paths(paths), m_reads(reads)
{
    setObjectName(QStringLiteral("tagsFromNameDialog"));
    setWindowTitle(tr("Quillmark - Tags from File Name"));
    setSizeGripEnabled(true);
    CreateControls();
    // Connected after CreateControls(), which fills the pattern box. The preview is then built
    // once, by the call below.
    connect(m_patternBox, &QComboBox::editTextChanged, this, &CTagsFromNameDlg::OnRefreshPreview);
    connect(m_startButton, &QPushButton::clicked, this, &CTagsFromNameDlg::OnStart);
    connect(m_closeButton, &QPushButton::clicked, this, &CTagsFromNameDlg::reject);
    OnRefreshPreview();
}

void CTagsFromNameDlg::CreateControls()
{
    m_patternBox = new QComboBox(this);
    m_patternBox->setObjectName(QStringLiteral("patternBox"));
    m_patternBox->setEditable(true);
    // A typed pattern stays as typed, and Enter reaches "Start!".
    m_patternBox->setInsertPolicy(QComboBox::NoInsert);
    m_patternBox->setCompleter(nullptr);
    QStringList history = qm::editor::LoadHistory(m_services.settings, kHistorySection);
    if (history.isEmpty()) {
        // Offered only while nothing is stored. It enters the stored history when a start uses it.
        history.append(QStringLiteral("{Author} - {Title}"));
    }
    m_patternBox->addItems(history);
    m_patternBox->setCurrentIndex(0);
    m_patternBox->setToolTip(
        tr("The whole file name without its extension: {Title}, {Author}, {Copyright}, "
           "{Comment}, {Category} and {Genre} take the text between the literal text around "
           "them, {*} text that is not kept. Other fields keep their values."));
    auto *patternLabel = new QLabel(tr("&Pattern:"), this);
    patternLabel->setBuddy(m_patternBox);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    // One blank column is enough here, since ShowRows() sets the columns anew for each pattern.
    m_preview = qm::browser::MakeTable(this, QStringLiteral("preview"), {QString()});
    auto *previewLabel = new QLabel(tr("P&review:"), this);
    previewLabel->setBuddy(m_preview);

    //: The button that writes the tags; the message after a failed write names it.
    m_startButton = new QPushButton(tr("&Start!"), this);
    m_closeButton = new QPushButton(tr("&Close"), this);
    QHBoxLayout *buttons = qm::browser::StartCloseRow(m_startButton, m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(patternLabel);
    layout->addWidget(m_patternBox);
    layout->addWidget(m_status);
    layout->addWidget(previewLabel);
    layout->addWidget(m_preview, 1);
    layout->addLayout(buttons);
    setTabOrder(m_patternBox, m_preview);
    setTabOrder(m_preview, m_startButton);
    setTabOrder(m_startButton, m_closeButton);
}

// Gives one item for each path, in the order of m_paths, refused ones included. For a pattern that
// does not parse the list is empty and `error` says why. Callers test `error`, not the list, which
// is also empty when there are no paths, and they pass in an empty string.
QList<BatchItem> CTagsFromNameDlg::Plan(QString &error) const
{
    const std::optional<NamePattern> pattern =
        NamePattern::Parse(m_patternBox->currentText(), error);
    if (!pattern) {
        return {};
    }
    const qm::common::ValueMaker maker = qm::editor::FromNameMaker(*pattern);
    QList<BatchItem> items;
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        qm::common::FileRead read;
        // Guards against fewer reads than paths. With three paths and two reads, the third path
        // gets a read that carries only an error, so it still has its row.
        if (i < m_reads.size()) {
            read = m_reads[i];
        } else {
            read.error = tr("Its tags were not read.");
        }
        items.append(qm::common::PlanItem(read, m_paths[i], int(i), maker));
    }
    return items;
}

void CTagsFromNameDlg::OnRefreshPreview()
{
    QString error;
    const QList<BatchItem> items = Plan(error);
    m_startButton->setEnabled(error.isEmpty());
    if (!error.isEmpty()) {
        m_status->setText(error);
        // No items and no fields leave an empty table with the "File" column alone.
        ShowRows({}, {});
        return;
    }
    // The result is used without a test because the same text has just been parsed in Plan()
    // without an error.
    ShowRows(items, NamePattern::Parse(m_patternBox->currentText(), error)->Fields());
    // The same condition as in BatchItems(), so the number shown is the number of files a start
    // would take.
    const auto isNew = [this](const BatchItem &item) {
        return Writes(item) && !m_written.contains(item.path);
    };
    const auto changes = std::count_if(items.begin(), items.end(), isNew);
    // Files that are unchanged or already written are in neither count. Four files with two to
    // change, one refused and one written give "changes 2 files" and "1 file is left alone".
    const auto refused = std::count_if(
        items.begin(), items.end(), [](const BatchItem &item) { return !item.refusal.isEmpty(); });
    //: "Start!" is the caption of the button that writes the tags: use its translation.
    QString status = changes == 1 ? tr("\"Start!\" changes 1 file.")
                                  : tr("\"Start!\" changes %Ln files.", nullptr, int(changes));
    if (refused > 0) {
        status += u' ' + (refused == 1 ? tr("1 file is left alone.")
                                       : tr("%Ln files are left alone.", nullptr, int(refused)));
    }
    m_status->setText(status);
}

void CTagsFromNameDlg::ShowRows(const QList<BatchItem> &items, const FieldMask &fields)
{
    // Maps table columns to fields: entry c is the field shown in column c + 1, after the file
    // name. If fields 0 and 3 are set, this holds 0 and 3, and field 3 stands in column 2.
    QList<int> columns;
    QStringList headers{tr("File")};
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        if (fields[static_cast<std::size_t>(k)]) {
            columns.append(k);
            headers.append(qm::common::DisplayName(k));
        }
    }
    // Spans outlive the items they cover, so those of the last pattern must go before rows are
    // filled again. Setting the row count to 0 deletes the old items, so no value stays behind
    // under a new header.
    m_preview->clearSpans();
    m_preview->setRowCount(0);
    m_preview->setColumnCount(int(headers.size()));
    m_preview->setHorizontalHeaderLabels(headers);
    m_preview->setRowCount(int(items.size()));
    for (int r = 0; r < m_preview->rowCount(); ++r) {
        const BatchItem &item = items[r];
        m_preview->setItem(r, 0,
                           qm::browser::Cell(QFileInfo(item.path).fileName(), false, item.path));
        if (!item.refusal.isEmpty()) {
            m_preview->setItem(r, 1,
                               qm::browser::Cell(tr("Not written: %1").arg(item.refusal), true));
            // Stretches the reason over all the field columns. With only one there is nothing to
            // join, and Qt warns about a span of a single cell.
            if (columns.size() > 1) {
                m_preview->setSpan(r, 1, 1, int(columns.size()));
            }
            continue;
        }
        // m_reads still holds the tags from before the write, so Writes() can be true for a
        // finished file. Only m_written tells that it is done, and "Written" therefore goes before
        // "Unchanged".
        const bool written = m_written.contains(item.path);
        const bool unchanged = !Writes(item);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QString &value = item.newTags[static_cast<std::size_t>(columns[c])];
            const QString tip = written ? tr("Written") : unchanged ? tr("Unchanged") : QString();
            m_preview->setItem(r, int(c) + 1, qm::browser::Cell(value, written || unchanged, tip));
        }
    }
}

// Plans again on its own. A refused pattern gives an empty plan, and so an empty result.
QList<BatchItem> CTagsFromNameDlg::BatchItems() const
{
    QString error;
    QList<BatchItem> items = Plan(error);
    items.removeIf(
        [this](const BatchItem &item) { return !Writes(item) || m_written.contains(item.path); });
    return items;
}

void CTagsFromNameDlg::OnStart()
{
    QString error;
    // Only the error is wanted here. BatchItems() makes the plan that is written.
    Plan(error);
    if (!error.isEmpty()) {
        m_services.messages.Show(error, QStringLiteral("Quillmark"), MessageIcon::Warning);
        m_patternBox->setFocus();
        return;
    }
    const QList<BatchItem> items = BatchItems();
    if (items.empty()) {
        m_services.messages.Show(
            tr("No file that matches the pattern would change; nothing was written."),
            QStringLiteral("Quillmark"), MessageIcon::Information);
        return;
    }
    // Comes before the write, so the pattern is kept even if the write fails.
    RememberPattern();
    // The dialog closes only when Save() reports that nothing is left over. Otherwise it stays
    // open for another start.
    if (Save(items)) {
        accept();
    }
}

// Returns true only if the batch ran, reached each item and met no problem.
bool CTagsFromNameDlg::Save(const QList<BatchItem> &items)
{
    WaitCursor wait;
    m_saveRan = true;
    CProgressWnd progress(this);
    progress.EnableCancelInLoop();
    progress.Create();
    qm::common::ThrottledProgress shown(progress);
    QList<qm::common::BatchResult> results;
    const QString summary = QStringLiteral("from name: %1").arg(m_patternBox->currentText());
    if (!qm::editor::WriteJournaledSave(m_services, summary, items, progress, shown, results)) {
        return false;
    }
    // An unchanged file counts as done as well, since it needs no write and should not be taken up
    // again.
    for (const qm::common::BatchResult &result : results) {
        if (result.outcome == qm::common::BatchOutcome::Written ||
            result.outcome == qm::common::BatchOutcome::Unchanged) {
            m_written.insert(result.path);
        }
    }
    const qm::common::BatchReport report = qm::common::SummarizeBatch(results, items.size());
    // Both tests are needed: a batch that stops early may have no problem to report and still
    // leave files it did not reach.
    if (report.problems.isEmpty() && report.notReached == 0) {
        return true;
    }
    // The dialog stays open: "Start!" again writes the files not written yet, a file another
    // program changed from what it holds now.
    progress.hide();
    // Takes the wait cursor off for the message; the call after it puts it back, so `wait` finds
    // the cursor stack as it left it.
    QApplication::restoreOverrideCursor();
    m_services.messages.Show(qm::editor::SaveReport(report, items.size()),
                             QStringLiteral("Quillmark"), MessageIcon::Warning);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only files that changed since they were read are read again, because their stored read is
    // out of date. Other failed files keep theirs.
    for (const qm::common::BatchResult &result : report.problems) {
        // Gives -1 for a path not in the list. The test against the size of m_reads covers a path
        // that never had a read.
        const qsizetype i = m_paths.indexOf(result.path);
        if (result.outcome == qm::common::BatchOutcome::ChangedSinceRead && i >= 0 &&
            i < m_reads.size()) {
            m_reads[i] = qm::common::ReadFile(m_services.tagCtrl, result.path);
        }
    }
    // Comes after both m_written and m_reads are brought up to date, so the rows and counts show
    // what is still to be written.
    OnRefreshPreview();
    return false;
}

// Moves the pattern to the front: with A, B, C stored, using B gives B, A, C.
void CTagsFromNameDlg::RememberPattern()
{
    // Letter case counts in a pattern's literal text, so only the very same text is replaced.
    QStringList history = qm::editor::LoadHistory(m_services.settings, kHistorySection);
    const QString pattern = m_patternBox->currentText();
    history.removeAll(pattern);
    history.prepend(pattern);
    // A new pattern on top of 20 stored ones makes 21, and the oldest goes. The loop also shortens
    // a stored list that was longer still.
    while (history.size() > kHistoryMaximum) {
        history.removeLast();
    }
    qm::editor::StoreHistory(m_services.settings, kHistorySection, history);
}

void CTagsFromNameDlg::FirstShown()
{
    m_patternBox->setFocus();
    // With the whole text selected, typing replaces the offered pattern at once.
    m_patternBox->lineEdit()->selectAll();
}
