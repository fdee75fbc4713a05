// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/other_tags_dlg.h"

#include "browser/gui/dialog_parts.h"
#include "common/core/message_sink.h"
#include "common/core/throttled_progress.h"
#include "common/core/window_placement.h"
#include "common/gui/progress_wnd.h"
#include "common/gui/wait_cursor.h"
#include "editor/core/edit_save.h"
#include "editor/gui/journaled_save.h"
#include "tagstore/info/info_names.h"
#include "tagstore/reelcap_ctrl.h"
#include "undo/core/journal_rule.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

using qm::browser::ItemChoice;
using qm::browser::ItemRow;

namespace {

const qm::common::PlacementKeys kPlacementKeys{
    QStringLiteral("Position X2"), QStringLiteral("Position Y2"), QStringLiteral("Size X2"),
    QStringLiteral("Size Y2")};

/// Smallest outer size of the dialog, in pixels.
constexpr QSize kMinimumSize(480, 420);

QString Label(std::uint32_t id)
{
    return QString::fromStdString(qm::tagstore::InfoItemLabel(id));
}

} // namespace

COtherTagsDlg::COtherTagsDlg(const AppServices &services, const QStringList &paths,
                             const QList<qm::common::FileRead> &reads, QWidget *parent)
    : CPlacedDialog(services.settings, kPlacementKeys, kMinimumSize, parent), m_services(services),
      m_plan(paths, reads, services.tagCtrl.FallbackCodePage()), m_merged(m_plan.Merge())
{
    setObjectName(QStringLiteral("otherTagsDialog"));
    setWindowTitle(tr("Quillmark - Other Tags"));
    setSizeGripEnabled(true);
    CreateControls();
    FillItemList();
    connect(m_itemList, &QTableWidget::itemSelectionChanged, this, &COtherTagsDlg::OnItemPicked);
    connect(m_itemBox, &QComboBox::editTextChanged, this, &COtherTagsDlg::OnRefreshPreview);
    connect(m_templateEdit, &QLineEdit::textChanged, this, &COtherTagsDlg::OnRefreshPreview);
    connect(m_startButton, &QPushButton::clicked, this, &COtherTagsDlg::OnStart);
    connect(m_closeButton, &QPushButton::clicked, this, &COtherTagsDlg::reject);
    OnRefreshPreview();
}

void COtherTagsDlg::CreateControls()
{
    m_itemList =
        qm::browser::MakeTable(this, QStringLiteral("itemList"), {tr("Item"), tr("Value")});
    auto *listLabel = new QLabel(tr("Ite&ms of the selected files:"), this);
    listLabel->setBuddy(m_itemList);

    m_itemBox = new QComboBox(this);
    m_itemBox->setObjectName(QStringLiteral("itemBox"));
    m_itemBox->setEditable(true);
    // A typed name stays as typed, and Enter reaches "Start!".
    m_itemBox->setInsertPolicy(QComboBox::NoInsert);
    m_itemBox->setCompleter(nullptr);
    for (const qm::tagstore::InfoItemName &name : qm::tagstore::InfoItemNames()) {
        m_itemBox->addItem(QString::fromLatin1(name.name));
    }
    m_itemBox->setCurrentIndex(-1);
    m_itemBox->setToolTip(tr("An item's name, or its four-character id (ICRD)."));
    m_templateEdit = new QLineEdit(this);
    m_templateEdit->setObjectName(QStringLiteral("templateEdit"));
    m_templateEdit->setToolTip(tr("{N} the old value, {F} the file name, {C} the counter; "
                                  "empty removes the item."));
    auto *form = new QFormLayout;
    form->addRow(tr("&Item:"), m_itemBox);
    form->addRow(tr("&Template:"), m_templateEdit);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_preview = qm::browser::MakeTable(this, QStringLiteral("preview"),
                                       {tr("File"), tr("Old Value"), tr("New Value")});
    auto *previewLabel = new QLabel(tr("&Preview:"), this);
    previewLabel->setBuddy(m_preview);

    //: The button that writes the item; the message after a failed write names it.
    m_startButton = new QPushButton(tr("&Start!"), this);
    m_closeButton = new QPushButton(tr("&Close"), this);
    QHBoxLayout *buttons = qm::browser::StartCloseRow(m_startButton, m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(listLabel);
    layout->addWidget(m_itemList, 2);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addWidget(previewLabel);
    layout->addWidget(m_preview, 3);
    layout->addLayout(buttons);
    setTabOrder(m_itemList, m_itemBox);
    setTabOrder(m_itemBox, m_templateEdit);
    setTabOrder(m_templateEdit, m_preview);
    setTabOrder(m_preview, m_startButton);
    setTabOrder(m_startButton, m_closeButton);
}

void COtherTagsDlg::FillItemList()
{
    m_itemList->setRowCount(static_cast<int>(m_merged.size()));
    for (int row = 0; row < m_itemList->rowCount(); ++row) {
        const qm::browser::MergedItem &item = m_merged[row];
        m_itemList->setItem(row, 0, qm::browser::Cell(item.label));
        m_itemList->setItem(row, 1,
                            qm::browser::Cell(qm::browser::MergedItemText(item), !item.same));
    }
    m_itemList->resizeColumnToContents(0);
}

ItemChoice COtherTagsDlg::Chosen() const
{
    // An item picked from the list is taken by its id: a label with bytes that are not
    // printable (\xNN) names no id when typed.
    const int row = m_itemList->currentRow();
    if (row >= 0 && row < m_merged.size() && m_itemBox->currentText() == m_merged[row].label) {
        return {m_merged[row].id, QString()};
    }
    return qm::browser::ChooseItem(m_itemBox->currentText());
}

void COtherTagsDlg::OnItemPicked()
{
    const int row = m_itemList->currentRow();
    if (row < 0 || row >= m_merged.size()) {
        return;
    }
    const qm::browser::MergedItem &item = m_merged[row];
    m_itemBox->setEditText(item.label);
    // The template starts as what the files hold, which writes nothing; a value that looks
    // like a token would be worked out, so "{N}" keeps it instead.
    const bool plain = item.same && !item.value.contains(u'{');
    m_templateEdit->setText(plain ? item.value : QStringLiteral("{N}"));
    m_templateEdit->selectAll();
}

void COtherTagsDlg::OnRefreshPreview()
{
    const ItemChoice choice = Chosen();
    if (!choice.id) {
        m_status->setText(choice.refusal);
        ShowRows({});
        return;
    }
    const QList<ItemRow> rows = m_plan.Rows(*choice.id, m_templateEdit->text());
    ShowRows(rows);
    const auto changes =
        std::count_if(rows.begin(), rows.end(), [](const ItemRow &row) { return row.changes; });
    //: "Start!" is the caption of the button that writes the item: use its translation.
    QString status = changes == 1 ? tr("\"Start!\" changes 1 file.")
                                  : tr("\"Start!\" changes %Ln files.", nullptr, int(changes));
    if (const int removals = qm::browser::CountRemovals(rows); removals > 0) {
        status += u' ' + (removals == 1 ? tr("1 file loses the item.")
                                        : tr("%Ln files lose the item.", nullptr, removals));
    }
    m_status->setText(status);
}

void COtherTagsDlg::ShowRows(const QList<ItemRow> &rows)
{
    m_preview->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < m_preview->rowCount(); ++r) {
        const ItemRow &row = rows[r];
        m_preview->setItem(r, 0,
                           qm::browser::Cell(QFileInfo(row.path).fileName(), false, row.path));
        m_preview->setItem(r, 1,
                           row.oldValue ? qm::browser::Cell(*row.oldValue)
                                        : qm::browser::Cell(tr("(none)"), true));
        QTableWidgetItem *cell = nullptr;
        if (!row.refusal.isEmpty()) {
            cell = qm::browser::Cell(tr("Not written: %1").arg(row.refusal), true);
        } else if (row.written) {
            cell = qm::browser::Cell(row.newValue, true, tr("Written"));
        } else if (!row.changes) {
            cell = qm::browser::Cell(row.newValue, true, tr("Unchanged"));
        } else {
            cell = qm::browser::Cell(row.newValue.isEmpty() ? tr("(removed)") : row.newValue,
                                     row.newValue.isEmpty());
        }
        m_preview->setItem(r, 2, cell);
    }
}

QList<qm::common::BatchItem> COtherTagsDlg::BatchItems() const
{
    const ItemChoice choice = Chosen();
    if (!choice.id) {
        return {};
    }
    return m_plan.BatchItems(m_plan.Rows(*choice.id, m_templateEdit->text()), *choice.id);
}

void COtherTagsDlg::OnStart()
{
    const ItemChoice choice = Chosen();
    if (!choice.id) {
        m_services.messages.Show(choice.refusal, QStringLiteral("Quillmark"), MessageIcon::Warning);
        m_itemBox->setFocus();
        return;
    }
    const QString label = Label(*choice.id);
    const QList<ItemRow> rows = m_plan.Rows(*choice.id, m_templateEdit->text());
    // An empty template removes values the user may never have looked at: ask first.
    if (const int removals = qm::browser::CountRemovals(rows);
        removals > 0 && !m_services.messages.Ask(qm::browser::RemovalQuestion(label, removals),
                                                 QStringLiteral("Quillmark"))) {
        return;
    }
    const QList<qm::common::BatchItem> items = m_plan.BatchItems(rows, *choice.id);
    if (items.empty()) {
        m_services.messages.Show(tr("Every file already holds this value; nothing was written."),
                                 QStringLiteral("Quillmark"), MessageIcon::Information);
        return;
    }
    if (!Save(items, qm::browser::ItemSummary(label, m_templateEdit->text()))) {
        return;
    }
    accept();
}

bool COtherTagsDlg::Save(const QList<qm::common::BatchItem> &items, const QString &summary)
{
    WaitCursor wait;
    m_saveRan = true;
    CProgressWnd progress(this);
    progress.EnableCancelInLoop();
    progress.Create();
    qm::common::ThrottledProgress shown(progress);
    QList<qm::common::BatchResult> results;
    if (!qm::editor::WriteJournaledSave(m_services, summary, items, progress, shown, results)) {
        return false;
    }
    m_plan.NoteResults(items, results);
    const qm::common::BatchReport report = qm::common::SummarizeBatch(results, items.size());
    if (report.problems.isEmpty() && report.notReached == 0) {
        return true;
    }
    // The dialog stays open: "Start!" again writes the files not written yet.
    progress.hide();
    QApplication::restoreOverrideCursor();
    m_services.messages.Show(qm::editor::SaveReport(report, items.size()),
                             QStringLiteral("Quillmark"), MessageIcon::Warning);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RereadChangedFiles(report.problems);
    OnRefreshPreview();
    return false;
}

void COtherTagsDlg::RereadChangedFiles(const QList<qm::common::BatchResult> &problems)
{
    // A file another program changed is shown, and written next time, from what it holds now.
    for (const qm::common::BatchResult &result : problems) {
        if (result.outcome == qm::common::BatchOutcome::ChangedSinceRead) {
            m_plan.Reread(result.path, qm::common::ReadFile(m_services.tagCtrl, result.path));
        }
    }
}

void COtherTagsDlg::FirstShown()
{
    if (m_itemList->rowCount() > 0) {
        m_itemList->setFocus();
        m_itemList->selectRow(0);
    } else {
        m_itemBox->setFocus();
    }
}
