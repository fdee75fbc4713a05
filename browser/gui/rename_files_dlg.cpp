// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/rename_files_dlg.h"

#include "browser/core/rename_rows.h"
#include "browser/gui/dialog_parts.h"
#include "common/core/field_table.h"
#include "common/core/message_sink.h"
#include "common/core/rename_step.h"
#include "common/core/throttled_progress.h"
#include "common/core/window_placement.h"
#include "common/gui/progress_wnd.h"
#include "common/gui/wait_cursor.h"
#include "editor/core/edit_settings.h"
#include "editor/core/history_list.h"
#include "editor/core/token_labels.h"
#include "editor/gui/journaled_save.h"
#include "editor/gui/select_range.h"
#include "tagstore/reelcap_ctrl.h"
#include "undo/core/record_kind.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

using qm::browser::RenameRow;

namespace {

// Plans new file names from a template and a counter, previews them, and renames the files as one
// batch. An edit of the template or of a counter box runs OnRefreshPreview(), which rebuilds
// m_templateError and m_planned. The table, the status line and BatchItems() all draw on these two
// members, so they are only as fresh as the last refresh. OnStart() refreshes once more, stores
// the template and passes the items to Rename(), which notes the new paths in m_renamed for the
// caller.
const qm::common::PlacementKeys kPlacementKeys{
    QStringLiteral("Position X3"), QStringLiteral("Position Y3"), QStringLiteral("Size X3"),
    QStringLiteral("Size Y3")};

/// The section of the template's history.
const QString kHistorySection = QStringLiteral("Rename");
/// Most templates the history keeps.
constexpr int kHistoryMaximum = 20;

/// Smallest outer size of the dialog, in pixels.
constexpr QSize kMinimumSize(480, 380);

// The box belongs to `parent`. A `value` outside `range` is not refused but pulled to the nearer
// end.
QSpinBox *MakeSpinBox(QWidget *parent, const QString &name, qm::editor::CounterRange range,
                      int value)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range goes first because setValue() clamps to the range in force, 0 to 99 in a new box:
    // a start of 250 set before it would end as 99.
    box->setRange(range.minimum, range.maximum);
    box->setValue(value);
    return box;
}

} // namespace

CRenameFilesDlg::CRenameFilesDlg(const AppServices &services, const QStringList &paths,
                                 const QList<qm::common::FileRead> &reads, QWidget *parent)
    : CPlacedDialog(services.settings, kPlacementKeys, kMinimumSize, parent), m_services(services),
      m_paths(paths), m_reads(reads)
{
    setObjectName(QStringLiteral("renameFilesDialog"));
    setWindowTitle(tr("Quillmark - Rename Files"));
    setSizeGripEnabled(true);
    CreateControls();
    LoadHistory();
    // Connected only after LoadHistory(), which changes the edit text while it fills the box. The
    // renames are thus planned once, by the call at the end, and not for each step of the setup.
    connect(m_templateBox, &QComboBox::editTextChanged, this, &CRenameFilesDlg::OnRefreshPreview);
    for (QSpinBox *box : {m_counterFrom, m_counterStep, m_counterDigits}) {
        connect(box, &QSpinBox::valueChanged, this, &CRenameFilesDlg::OnRefreshPreview);
    }
    connect(m_startButton, &QPushButton::clicked, this, &CRenameFilesDlg::OnStart);
    connect(m_closeButton, &QPushButton::clicked, this, &CRenameFilesDlg::reject);
    OnRefreshPreview();
}

void CRenameFilesDlg::CreateControls()
{
    m_templateBox = new QComboBox(this);
    m_templateBox->setObjectName(QStringLiteral("templateBox"));
    m_templateBox->setEditable(true);
    // The list changes only by the history's rules, and Enter reaches "Start!".
    m_templateBox->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box completes what is typed from its list by default, which would add the
    // rest of an older template to a new one.
    m_templateBox->setCompleter(nullptr);
    m_templateBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_templateBox->setToolTip(tr("The new name without its extension, which each file keeps."));
    CreateTokenMenu();
    auto *templateRow = new QHBoxLayout;
    templateRow->addWidget(m_templateBox, 1);
    templateRow->addWidget(m_tokenButton);
    auto *form = new QFormLayout;
    form->addRow(tr("&Template:"), templateRow);
    // The field of this row is a layout, and a form layout sets the buddy by itself only for a
    // widget. Without this line the label's mnemonic would lead nowhere. The cast holds because
    // addRow() makes a QLabel from the text.
    static_cast<QLabel *>(form->labelForField(templateRow))->setBuddy(m_templateBox);
    form->addRow(tr("Counter:"), CreateCounterControls());

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_preview =
        qm::browser::MakeTable(this, QStringLiteral("preview"), {tr("File"), tr("New Name")});
    m_preview->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_preview->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto *previewLabel = new QLabel(tr("&Preview:"), this);
    previewLabel->setBuddy(m_preview);

    //: The button that renames the files; the messages after it name it.
    m_startButton = new QPushButton(tr("&Start!"), this);
    m_closeButton = new QPushButton(tr("&Close"), this);
    QHBoxLayout *buttons = qm::browser::StartCloseRow(m_startButton, m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addWidget(previewLabel);
    layout->addWidget(m_preview, 1);
    layout->addLayout(buttons);
    // The pointers must all be set by now, so this comes after CreateTokenMenu() and
    // CreateCounterControls(). Eight widgets make seven links: i = 1 joins the template box to the
    // token button, i = 7 "Start!" to "Close".
    QWidget *order[] = {m_templateBox,   m_tokenButton, m_counterFrom, m_counterStep,
                        m_counterDigits, m_preview,     m_startButton, m_closeButton};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

// The row comes back without a parent, and the form layout takes it over in CreateControls(). The
// labels and boxes belong to the dialog from the start.
QLayout *CRenameFilesDlg::CreateCounterControls()
{
    // The counter starts as the editor's stands.
    const qm::editor::EditSettings edit = qm::editor::LoadEditSettings(m_services.settings);
    m_counterFrom = MakeSpinBox(this, QStringLiteral("counterFrom"), qm::editor::kCounterFromRange,
                                edit.counterFrom);
    m_counterStep = MakeSpinBox(this, QStringLiteral("counterStep"), qm::editor::kCounterStepRange,
                                edit.counterStep);
    // The setting is one less than the number shown: a stored 1 appears as 2. Template() passes on
    // the number as shown.
    m_counterDigits = MakeSpinBox(this, QStringLiteral("counterDigits"),
                                  qm::editor::kCounterDigitsRange, edit.counterDigits + 1);
    auto *row = new QHBoxLayout;
    // Each label is tied to its box as a buddy, so the mnemonic in the caption moves the focus to
    // the box.
    const auto add = [this, row](const QString &caption, QSpinBox *box) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        row->addWidget(label);
        row->addWidget(box);
    };
    //: Counter: its first value.
    add(tr("&From:"), m_counterFrom);
    //: Counter: added for each further file.
    add(tr("St&ep:"), m_counterStep);
    //: Counter: the least number of digits.
    add(tr("&Digits:"), m_counterDigits);
    row->addStretch();
    return row;
}

void CRenameFilesDlg::CreateTokenMenu()
{
    m_tokenButton = new QToolButton(this);
    m_tokenButton->setObjectName(QStringLiteral("tokenButton"));
    m_tokenButton->setText(tr("Insert To&ken"));
    m_tokenButton->setPopupMode(QToolButton::InstantPopup);
    m_tokenButton->setFocusPolicy(Qt::StrongFocus);
    auto *menu = new QMenu(m_tokenButton);
    menu->setObjectName(QStringLiteral("tokenMenu"));
    // One entry for each field of the field table, so a field added there appears here by itself.
    // A field named "Title" inserts "{Title}", and its entry shows the display name after the
    // token.
    for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
        const QString token =
            QStringLiteral("{%1}").arg(QLatin1StringView(qm::common::FieldAt(field).name));
        // `token` is captured by value because the action runs long after this pass of the loop
        // has ended.
        menu->addAction(QStringLiteral("%1 %2").arg(token, qm::common::DisplayName(field)), this,
                        [this, token] { OnInsertToken(token); });
    }
    menu->addSeparator();
    menu->addAction(tr("{F} File name"), this, [this] { OnInsertToken(QStringLiteral("{F}")); });
    menu->addAction(tr("{F#-#} Part of the file name…"), this, &CRenameFilesDlg::OnInsertNameRange);
    menu->addAction(tr("{C} Counter"), this, [this] { OnInsertToken(QStringLiteral("{C}")); });
    m_tokenButton->setMenu(menu);
}

void CRenameFilesDlg::LoadHistory()
{
    // The namespace is needed here: a plain LoadHistory would name this method. With nothing
    // stored the list stays empty, and "{Title}" stands in the edit field alone.
    const QStringList history = qm::editor::LoadHistory(m_services.settings, kHistorySection);
    m_templateBox->addItems(history);
    // The last template used is offered first; without one, the file's title.
    m_templateBox->setEditText(history.isEmpty() ? QStringLiteral("{Title}") : history.first());
}

void CRenameFilesDlg::SaveHistory()
{
    // Starts from the list as stored now, not from the entries of the box, which were read when
    // the dialog was built.
    QStringList history = qm::editor::LoadHistory(m_services.settings, kHistorySection);
    qm::editor::UpdateHistory(history, m_templateBox->currentText(), kHistoryMaximum);
    qm::editor::StoreHistory(m_services.settings, kHistorySection, history);
}

// Puts the token in place of the selected text or, with none selected, at the cursor. The changed
// text refreshes the preview through editTextChanged.
void CRenameFilesDlg::OnInsertToken(const QString &token)
{
    QLineEdit *edit = m_templateBox->lineEdit();
    int start = edit->cursorPosition();
    int end = start;
    // Three characters selected from position 2 give start 2 and end 5. With no selection, start
    // and end are equal and nothing is replaced.
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        end = start + int(edit->selectedText().size());
    }
    const qm::editor::TokenInsertion result =
        qm::editor::InsertToken(edit->text(), start, end, token);
    // setText() moves the cursor to the end of the text, so the caret is set after it.
    edit->setText(result.text);
    edit->setCursorPosition(result.caret);
    edit->setFocus();
}

void CRenameFilesDlg::OnInsertNameRange()
{
    QStringList candidates;
    for (const QString &path : m_paths) {
        // Cuts at the last dot only, so "tour.live.mp3" gives "tour.live".
        candidates.append(QFileInfo(path).completeBaseName());
    }
    CSelectRange range(this);
    range.SetText(qm::editor::RangeSample(candidates));
    // A cancelled choice leaves the template as it was.
    if (range.exec() == QDialog::Accepted) {
        OnInsertToken(
            qm::editor::RangeToken(qm::editor::kFileRangeLabel, range.Start(), range.End()));
    }
}

// Takes the controls as they stand, with no check of the text. OnRefreshPreview() decides whether
// the template is refused.
qm::editor::RenameTemplate CRenameFilesDlg::Template() const
{
    qm::editor::RenameTemplate tmpl;
    tmpl.text = m_templateBox->currentText();
    tmpl.counterFrom = m_counterFrom->value();
    tmpl.counterStep = m_counterStep->value();
    tmpl.counterDigits = m_counterDigits->value();
    return tmpl;
}

// Works from the stored plan and not from the controls, so call it after a refresh.
QList<qm::common::BatchItem> CRenameFilesDlg::BatchItems() const
{
    return m_templateError.isEmpty() ? qm::browser::RenameBatchItems(m_planned)
                                     : QList<qm::common::BatchItem>();
}

void CRenameFilesDlg::OnRefreshPreview()
{
    const qm::editor::RenameTemplate tmpl = Template();
    m_templateError = qm::editor::RenameTemplateError(tmpl.text);
    // Emptied before the check of the error, so a refused template leaves no rows of the template
    // before it in the table.
    m_planned.clear();
    if (m_templateError.isEmpty()) {
        m_planned = qm::browser::PlanRenames(m_paths, m_reads, tmpl, m_services.tagCtrl.Ops());
    }
    ShowRows();
    ShowStatus();
}

void CRenameFilesDlg::ShowRows()
{
    const QList<RenameRow> rows = qm::browser::RenameRows(m_planned);
    // Rows beyond the new count go away with their cells. In the rows that stay, setItem() deletes
    // the former item, so the table needs no clearing first.
    m_preview->setRowCount(int(rows.size()));
    for (int r = 0; r < m_preview->rowCount(); ++r) {
        const RenameRow &row = rows[r];
        m_preview->setItem(r, 0,
                           qm::browser::Cell(QFileInfo(row.path).fileName(), false, row.path));
        QTableWidgetItem *cell = nullptr;
        // The refusal is tested first, so a refused file shows its reason instead of a new name,
        // whatever `changes` says.
        if (!row.refusal.isEmpty()) {
            cell = qm::browser::Cell(tr("Not renamed: %1").arg(row.refusal), true);
        } else if (!row.changes) {
            cell = qm::browser::Cell(row.newName, true, tr("Unchanged"));
        } else {
            cell = qm::browser::Cell(row.newName);
        }
        m_preview->setItem(r, 1, cell);
    }
}

void CRenameFilesDlg::ShowStatus()
{
    // Only a refused template turns the button off. When no file would be renamed it stays on, and
    // OnStart() explains why nothing happens.
    m_startButton->setEnabled(m_templateError.isEmpty());
    if (!m_templateError.isEmpty()) {
        m_status->setText(m_templateError);
        return;
    }
    const QLocale locale;
    // A count of 0 takes the plural sentence. Files that already have their new name are in
    // neither count: of five files with three to rename, one refused and one unchanged, the line
    // speaks of 3 and of 1.
    const auto renames = BatchItems().size();
    //: "Start!" is the caption of the button that renames the files: use its translation.
    QString status =
        renames == 1 ? tr("\"Start!\" renames 1 file.")
                     : tr("\"Start!\" renames %1 files.").arg(locale.toString(qlonglong(renames)));
    const auto refused = std::count_if(m_planned.begin(), m_planned.end(),
                                       [](const auto &item) { return !item.refusal.isEmpty(); });
    if (refused > 0) {
        status += u' ' + (refused == 1 ? tr("1 file keeps its name: see why below.")
                                       : tr("%1 files keep their names: see why below.")
                                             .arg(locale.toString(qlonglong(refused))));
    }
    m_status->setText(status);
}

void CRenameFilesDlg::OnStart()
{
    OnRefreshPreview(); // the folder may have changed since the last look
    // The button is off while the template is refused, but OnStart() is public and can be called
    // without it.
    if (!m_templateError.isEmpty()) {
        m_services.messages.Show(m_templateError, QStringLiteral("Quillmark"),
                                 MessageIcon::Warning);
        m_templateBox->setFocus();
        return;
    }
    const QList<qm::common::BatchItem> items = BatchItems();
    if (items.isEmpty()) {
        // No batch has run, so the summary is empty and only the plan can supply reasons. An empty
        // report is taken to mean that each file already has its name.
        const QString report = qm::browser::RenameReport(m_planned, {});
        m_services.messages.Show(report.isEmpty()
                                     ? tr("Every file already has this name; nothing was renamed.")
                                     : report,
                                 QStringLiteral("Quillmark"), MessageIcon::Information);
        return;
    }
    // Stored before the batch, so the template is kept even if the renaming fails or is called
    // off.
    SaveHistory();
    Rename(items);
    // The dialog closes whatever became of the batch. The caller learns the outcome from
    // RenameRan() and Renamed().
    accept();
}

void CRenameFilesDlg::Rename(const QList<qm::common::BatchItem> &items)
{
    WaitCursor wait;
    // Set before the batch is tried, so it stays true when WriteJournaledBatch() returns false. In
    // that case m_renamed is not filled.
    m_renameRan = true;
    CProgressWnd progress(this);
    progress.EnableCancelInLoop();
    progress.Create();
    // Draws on `progress`, so it must be declared after it: locals end in reverse order, and this
    // one goes first.
    qm::common::ThrottledProgress shown(progress);
    qm::common::BatchOptions options;
    // Gives texts such as "Renaming… 3 of 12", with digits in the user's locale. The lambda
    // captures nothing because tr() is static.
    options.progressText = [](qsizetype number, qsizetype count) {
        const QLocale locale;
        return tr("Renaming… %1 of %2")
            .arg(locale.toString(qlonglong(number)), locale.toString(qlonglong(count)));
    };
    qm::common::RenameStep step(m_services.tagCtrl.Ops(), m_services.tagCtrl.LockWaitStop());
    QList<qm::common::BatchResult> results;
    const bool ran = qm::editor::WriteJournaledBatch(
        m_services, {qm::undo::BatchKind::Rename, qm::browser::RenameSummary(Template()), 0}, items,
        step, qm::undo::FindRecordKind(qm::undo::RecordKindId::Rename),
        tr("This renaming cannot be undone: %1. Rename anyway?"), progress, shown, results,
        options);
    if (!ran) {
        return;
    }
    // Set before the message is shown, so the new paths are known even for a batch that renamed
    // only some of the files.
    m_renamed = qm::browser::RenamedPaths(items, results);
    // Joins two sources: the plan holds the files refused before the batch, the summary tells how
    // the batch itself went.
    const QString report =
        qm::browser::RenameReport(m_planned, qm::common::SummarizeBatch(results, items.size()));
    if (!report.isEmpty()) {
        progress.hide();
        // Qt stacks override cursors. The wait cursor comes off while the message is up and goes
        // back on after it, so the stack is as deep as before when `wait` ends.
        QApplication::restoreOverrideCursor();
        m_services.messages.Show(report, QStringLiteral("Quillmark"), MessageIcon::Warning);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void CRenameFilesDlg::FirstShown()
{
    m_templateBox->setFocus();
    // With the whole text selected, typing replaces the offered template at once.
    m_templateBox->lineEdit()->selectAll();
}
