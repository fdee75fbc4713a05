// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/gui/edit_tags_dlg.h"

#include "common/core/batch_core.h"
#include "common/core/field_table.h"
#include "common/core/message_sink.h"
#include "common/core/throttled_progress.h"
#include "common/gui/apply_placements.h"
#include "common/gui/progress_wnd.h"
#include "common/gui/text_fit.h"
#include "common/gui/wait_cursor.h"
#include "editor/core/clearing_question.h"
#include "editor/core/edit_layout.h"
#include "editor/core/edit_settings.h"
#include "editor/gui/quick_text_width.h"
#include "editor/gui/select_range.h"
#include "undo/core/journal_rule.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace qm::editor;

namespace {

// Control numbers of dialog 113 that the code refers to by name.
// The six tag fields take their numbers from the field table.
constexpr int kSearchId = 1027;
constexpr int kReplaceId = 1029;
constexpr int kCounterFromId = 1019;
constexpr int kCounterStepId = 1020;
constexpr int kDigitsId = 1022;
constexpr int kCaseId = 1048;
constexpr int kPreviewId = 1030;
constexpr int kStartId = 1;
// Time one step of a refresh may take before typing gets its turn: under one frame.
constexpr int kRefreshSliceMs = 8;

QString IdName(int id)
{
    return QString::number(id);
}

// A caption, right-aligned against the control it names.
QLabel *AddStatic(QWidget *parent, int id, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(IdName(id));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Shows a template in its combo box exactly as it stands: the list entry equal to it is
// selected, but a longer entry that merely begins with it never replaces it.
void ShowTemplate(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    combo->setEditText(text);
}

// What a save that did not write every file says: how far a stopped save got, then the files
// that could not be written with their reasons.
QString SaveReport(const qm::common::BatchReport &report, qsizetype total)
{
    const QLocale locale;
    const QList<qm::common::BatchResult> &failures = report.problems;
    QString text;
    if (report.notReached > 0) {
        text =
            CEditTagsDlg::tr("The save was stopped.") + u'\n' +
            CEditTagsDlg::tr("Files written: %1").arg(locale.toString(qlonglong(report.written)));
        if (report.unchanged > 0) {
            text += u'\n' + CEditTagsDlg::tr("Files that already held their values: %1")
                                .arg(locale.toString(qlonglong(report.unchanged)));
        }
        text += u'\n' + CEditTagsDlg::tr("Files not reached: %1")
                            .arg(locale.toString(qlonglong(report.notReached)));
        if (!failures.isEmpty()) {
            text += QStringLiteral("\n\n");
        }
    }
    if (!failures.isEmpty()) {
        text += failures.size() == 1
                    ? CEditTagsDlg::tr("The tags of this file were not written:\n")
                    : CEditTagsDlg::tr("The tags of these %n files were not written:\n", nullptr,
                                       int(failures.size()));
    }
    for (const qm::common::BatchResult &failure : failures) {
        text += QStringLiteral("\n%1\n    %2")
                    .arg(QDir::toNativeSeparators(failure.path), failure.reason);
    }
    if (report.notReached > 0) {
        //: "Start!" is the caption of the button that writes the tags: use its translation.
        text += CEditTagsDlg::tr("\n\nPress \"Start!\" again to write the files not yet "
                                 "written, or close the window.");
        return text;
    }
    text +=
        failures.size() < total ? CEditTagsDlg::tr("\n\nThe other files were written.") : QString();
    //: "Start!" is the caption of the button that writes the tags: use its translation.
    text += CEditTagsDlg::tr("\n\nCorrect the cause and press \"Start!\" again to write only "
                             "these files, or close the window.");
    return text;
}

// The progress of a save: "Saving tags… 1,204 of 3,000", in the user's number format.
qm::common::BatchOptions SaveOptions()
{
    qm::common::BatchOptions options;
    options.progressText = [](qsizetype number, qsizetype count) {
        const QLocale locale;
        //: The first line of the save's progress window: the file being written, of how many.
        return CEditTagsDlg::tr("Saving tags… %1 of %2")
            .arg(locale.toString(qlonglong(number)), locale.toString(qlonglong(count)));
    };
    return options;
}

// Marks what a save does to each tag cell: a new value on a green ground, a value that is
// removed as the old value struck through on a red ground, a row already written in grey, a
// row a save refuses in red italics on a grey ground.
class PreviewMarks : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant mark = index.data(PreviewModel::kChangeRole);
        if (!mark.isValid()) {
            return;
        }
        switch (static_cast<PreviewModel::CellChange>(mark.toInt())) {
        case PreviewModel::CellChange::Changed:
            // A ground, not a bolder font: the columns are fitted to the plain text.
            option->backgroundBrush = QColor(215, 240, 210);
            break;
        case PreviewModel::CellChange::Cleared: {
            option->text = index.data(PreviewModel::kOldValueRole).toString();
            option->font.setStrikeOut(true);
            option->font.setItalic(true);
            option->backgroundBrush = QColor(255, 205, 205);
            option->palette.setColor(QPalette::Text, QColor(140, 40, 40));
            option->palette.setColor(QPalette::HighlightedText, QColor(255, 225, 225));
            break;
        }
        case PreviewModel::CellChange::Written:
            option->palette.setColor(QPalette::Text,
                                     option->palette.color(QPalette::Disabled, QPalette::Text));
            break;
        case PreviewModel::CellChange::Refused:
            // Its tooltip says why the file is not written.
            option->font.setItalic(true);
            option->backgroundBrush = QColor(230, 230, 230);
            option->palette.setColor(QPalette::Text, QColor(140, 40, 40));
            break;
        default:
            break;
        }
    }
};

} // namespace

CEditTagsDlg::CEditTagsDlg(const AppServices &services, QWidget *parent)
    : QDialog(parent), m_services(services),
      m_refresh(m_previewModel,
                [this](const QString &path) {
                    return m_reads ? m_reads->Read(path)
                                   : qm::common::ReadFile(m_services.tagCtrl, path);
                }),
      m_frameKeeper(QSize(kEditMinWidth, kEditMinHeight))
{
    setObjectName(QStringLiteral("113"));
    setWindowTitle(tr("Quillmark - Edit Tags"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        m_templates[static_cast<size_t>(k)] =
            qm::common::DefaultTemplate(k, QDate::currentDate().year());
    }

    CreateControls();
    ConnectRefreshes();
}

void CEditTagsDlg::AddFile(const QString &path)
{
    m_fileNames.append(path);
}

void CEditTagsDlg::AddShownRead(const QString &path, const qm::common::FileRead &read)
{
    m_shownReads.append({path, read});
}

void CEditTagsDlg::SetTemplate(int field, const QString &text)
{
    if (field >= 0 && field < qm::tagstore::kFieldCount) {
        m_templates[static_cast<size_t>(field)] = text;
    }
}

QString CEditTagsDlg::Template(int field) const
{
    return field >= 0 && field < qm::tagstore::kFieldCount ? m_templates[static_cast<size_t>(field)]
                                                           : QString();
}

std::array<CEditTagsDlg::HistoryBox, kSlotCount> CEditTagsDlg::HistoryBoxes()
{
    std::array<HistoryBox, kSlotCount> boxes{};
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        boxes[static_cast<size_t>(k)] = {k, m_fields[static_cast<size_t>(k)].combo,
                                         &m_templates[static_cast<size_t>(k)]};
    }
    boxes[kSearchSlot] = {kSearchSlot, m_searchBox, &m_searchText};
    boxes[kReplaceSlot] = {kReplaceSlot, m_replaceBox, &m_replaceText};
    return boxes;
}

QComboBox *CEditTagsDlg::CreateTemplateBox(int id)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(IdName(id));
    combo->setEditable(true);
    // The list changes only by the history rules; Enter must reach "Start!", and a typed
    // template must stay exactly as typed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(20);
    return combo;
}

void CEditTagsDlg::CreateControls()
{
    // Group boxes first, so the controls they surround lie above them.
    auto addGroup = [this](int id, const QString &title) {
        auto *group = new QGroupBox(title, this);
        group->setObjectName(IdName(id));
        group->setAlignment(Qt::AlignHCenter);
        return group;
    };
    addGroup(1031, tr(" Change Case "));
    addGroup(1032, QString());
    addGroup(1034, QString());
    addGroup(1033, tr(" Search && Replace"));

    // Each field's check box is made before its template box, and the fields before Search and
    // Replace: the order in which the window system stacks them.
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        const qm::common::FieldInfo &field = qm::common::FieldAt(k);
        FieldControls &controls = m_fields[static_cast<size_t>(k)];
        controls.check = new QCheckBox(qm::common::DisplayLabel(k), this);
        controls.check->setObjectName(IdName(field.labelId));
        controls.combo = CreateTemplateBox(field.controlId);
    }
    m_searchBox = CreateTemplateBox(kSearchId);
    m_replaceBox = CreateTemplateBox(kReplaceId);

    m_caseList = new QComboBox(this);
    m_caseList->setObjectName(IdName(kCaseId));
    //: Case change: each item shows the change in its own letters.
    m_caseList->addItems({tr("Unchanged"), tr("All lowercase"), tr("All UPPERCASE"),
                          tr("First letter uppercase"), tr("First Of Each Word Uppercase")});

    CreateCounterControls();

    for (int i = 0; i < kTokenLabelCount; ++i) {
        auto *label = new QLabel(TokenLabelText(i), this);
        label->setObjectName(IdName(TokenLabelId(i)));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Panel | QFrame::Raised);
        label->setLineWidth(2);
        m_tokenLabels[static_cast<size_t>(i)] = label;
    }

    AddStatic(this, 1026, tr("Search:"));
    AddStatic(this, 1028, tr("Replace:"));

    CreatePreview();

    //: The button that writes the tags; the message after a failed write names it.
    m_startButton = new QPushButton(tr("Start!"), this);
    m_startButton->setObjectName(IdName(kStartId));
    m_startButton->setDefault(true);
    connect(m_startButton, &QPushButton::clicked, this, &CEditTagsDlg::OnOK);

    ChainTabOrder();

    // The template size of dialog 113 (342 by 331 dialog units) in this font.
    const QFontMetrics metrics = fontMetrics();
    resize(342 * metrics.averageCharWidth() / 4, 331 * metrics.height() / 8);
}

void CEditTagsDlg::CreateCounterControls()
{
    const auto *digitsOnly =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto addCounterEdit = [this, digitsOnly](int id) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(IdName(id));
        edit->setValidator(digitsOnly);
        return edit;
    };
    //: Counter: its first value.
    AddStatic(this, 1025, tr("From: "));
    m_counterFromEdit = addCounterEdit(kCounterFromId);
    //: Counter: added for each further file.
    AddStatic(this, 1024, tr("Step: "));
    m_counterStepEdit = addCounterEdit(kCounterStepId);
    //: Counter: the least number of digits.
    AddStatic(this, 1023, tr("Digits: "));
    m_digitsList = new QComboBox(this);
    m_digitsList->setObjectName(IdName(kDigitsId));
    for (int n = 1; n <= 10; ++n) {
        m_digitsList->addItem(QString::number(n));
    }
}

void CEditTagsDlg::CreatePreview()
{
    m_preview = new QTableView(this);
    m_preview->setObjectName(IdName(kPreviewId));
    m_preview->setModel(&m_previewModel);
    m_preview->setItemDelegate(new PreviewMarks(m_preview));
    m_preview->setSortingEnabled(false);
    m_preview->setWordWrap(false);
    m_preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setTabKeyNavigation(false);
    m_preview->horizontalHeader()->setSectionsClickable(false);
    m_preview->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_preview->horizontalHeader()->setStretchLastSection(false);
    m_preview->verticalHeader()->hide();
    // Fixed row heights keep ten thousand rows cheap to lay out.
    m_preview->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_preview->verticalHeader()->setDefaultSectionSize(m_preview->fontMetrics().height() + 6);
    for (int column = 0; column < PreviewModel::kColumnCount; ++column) {
        m_preview->horizontalHeader()->resizeSection(column, 100);
    }
    // Rows scrolled into view are worked out at once, ahead of the rest.
    connect(m_preview->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CEditTagsDlg::ComputeVisibleRows);
}

void CEditTagsDlg::ChainTabOrder()
{
    // Tab goes down the templates of the fields first, then their check boxes, the settings,
    // the preview and "Start!".
    QList<QWidget *> order;
    for (const FieldControls &controls : m_fields) {
        order += controls.combo;
    }
    for (const FieldControls &controls : m_fields) {
        order += controls.check;
    }
    order += {m_caseList,  m_counterFromEdit, m_counterStepEdit, m_digitsList,
              m_searchBox, m_replaceBox,      m_preview,         m_startButton};
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void CEditTagsDlg::ConnectRefreshes()
{
    // User edits and choices only: the program's own changes post their own refresh. A field's
    // controls refresh its column; Search and Replace act on every checked field.
    const auto connectBox = [this](QComboBox *combo, int which) {
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, which] { PostRefresh(which); });
        connect(combo, &QComboBox::activated, this, [this, which] { PostRefresh(which); });
    };
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        const FieldControls &controls = m_fields[static_cast<size_t>(k)];
        const int which = k + 1;
        connectBox(controls.combo, which);
        connect(controls.check, &QCheckBox::clicked, this, [this, which] { PostRefresh(which); });
    }
    connectBox(m_searchBox, 0);
    connectBox(m_replaceBox, 0);
    for (QLineEdit *edit : {m_counterFromEdit, m_counterStepEdit}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { PostRefresh(0); });
    }
    for (QComboBox *list : {m_digitsList, m_caseList}) {
        connect(list, &QComboBox::activated, this, [this] { PostRefresh(0); });
    }
}

void CEditTagsDlg::setVisible(bool visible)
{
    if (visible && !m_opened) {
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CEditTagsDlg::OnInitDialog()
{
    DoDataExchange(false);

    const EditSettings stored = LoadEditSettings(m_services.settings);
    m_searchText = stored.search;
    m_replaceText = stored.replace;
    m_counterFrom = stored.counterFrom;
    m_counterStep = stored.counterStep;
    m_counterDigits = stored.counterDigits;
    m_caseChange = stored.caseChange;

    m_checked = stored.checked;
    for (const HistoryBox &box : HistoryBoxes()) {
        box.combo->clear();
        box.combo->addItems(OpenHistory(m_services.settings, box.slot, *box.text));
        ShowTemplate(box.combo, *box.text);
    }

    m_previewModel.SetFiles(m_fileNames);
    // Values the main window showed may seed the templates: saving checks against its reads,
    // and the old values are taken from them.
    for (const auto &[path, read] : std::as_const(m_shownReads)) {
        m_previewModel.NoteRead(path, read);
    }
    NoteRememberedReads(m_previewModel, m_services.tagCtrl);
    // The files no read was handed over for are read ahead, several at once, while the
    // dialog opens; the refresh takes them in the order it works the rows out.
    QStringList unread;
    for (const QString &path : std::as_const(m_fileNames)) {
        if (!m_previewModel.HasOldTags(path)) {
            unread.append(path);
        }
    }
    if (!unread.isEmpty()) {
        m_reads = std::make_unique<qm::common::ListReader>(m_services.tagCtrl, unread);
    }
    // The first layout reads every control back into its member, so the values just
    // restored must be in the controls before it, or the construction defaults win.
    DoDataExchange(false);
    m_opened = true;
    RestoreGeometry();
    DoDataExchange(false);
    m_fields[0].combo->setFocus();
    m_fields[0].combo->lineEdit()->selectAll();
    PostRefresh(0);
}

bool CEditTagsDlg::DoDataExchange(bool save)
{
    for (const HistoryBox &box : HistoryBoxes()) {
        if (save) {
            *box.text = box.combo->currentText();
        } else if (box.combo->currentText() != *box.text) {
            ShowTemplate(box.combo, *box.text);
        }
    }
    for (size_t k = 0; k < m_fields.size(); ++k) {
        QCheckBox *check = m_fields[k].check;
        if (save) {
            m_checked[k] = check->isChecked();
        } else {
            check->setChecked(m_checked[k]);
        }
    }
    if (save) {
        if (!ExchangeCounter(m_counterFromEdit, kCounterFromRange.minimum,
                             kCounterFromRange.maximum, m_counterFrom) ||
            !ExchangeCounter(m_counterStepEdit, kCounterStepRange.minimum,
                             kCounterStepRange.maximum, m_counterStep)) {
            return false;
        }
        m_counterDigits = m_digitsList->currentIndex();
        m_caseChange = m_caseList->currentIndex();
        return true;
    }
    for (auto [edit, value] : {std::pair{m_counterFromEdit, m_counterFrom},
                               std::pair{m_counterStepEdit, m_counterStep}}) {
        if (edit->text() != QString::number(value)) {
            edit->setText(QString::number(value));
        }
    }
    m_digitsList->setCurrentIndex(m_counterDigits);
    m_caseList->setCurrentIndex(m_caseChange);
    return true;
}

bool CEditTagsDlg::ExchangeCounter(QLineEdit *edit, int minimum, int maximum, int &member)
{
    const CounterCheck check = ParseCounter(edit->text(), minimum, maximum, member);
    if (check == CounterCheck::Ok) {
        return true;
    }
    ShowMessage(CounterMessage(check, minimum, maximum));
    edit->setFocus();
    edit->selectAll();
    return false;
}

void CEditTagsDlg::ShowMessage(const QString &text)
{
    // Refreshes queued behind a message box run while it is open and would raise the same
    // complaint again; one box at a time is enough.
    if (m_showingMessage) {
        return;
    }
    m_showingMessage = true;
    m_services.messages.Show(text, QStringLiteral("Quillmark"), MessageIcon::Warning);
    m_showingMessage = false;
}

void CEditTagsDlg::SaveHistory()
{
    DoDataExchange(true);
    for (const HistoryBox &box : HistoryBoxes()) {
        const QString text = *box.text;
        const bool previewed =
            box.slot < qm::tagstore::kFieldCount && m_previewed[static_cast<size_t>(box.slot)];
        if (!ShouldRecordHistory(box.slot, previewed, text)) {
            continue;
        }
        QStringList list;
        for (int i = 0; i < box.combo->count(); ++i) {
            list.append(box.combo->itemText(i));
        }
        UpdateHistory(list, text, HistoryMaximum(box.slot));
        box.combo->clear();
        box.combo->addItems(list);
        ShowTemplate(box.combo, text);
        StoreHistory(m_services.settings, SlotName(box.slot), list);
    }
    EditSettings values;
    values.counterFrom = m_counterFrom;
    values.counterStep = m_counterStep;
    values.counterDigits = m_counterDigits;
    values.caseChange = m_caseChange;
    values.checked = m_checked;
    SaveEditSettings(m_services.settings, values);
}

void CEditTagsDlg::PostRefresh(int which)
{
    ++m_pendingRefreshes;
    QMetaObject::invokeMethod(
        this,
        [this, which] {
            --m_pendingRefreshes;
            OnRefreshPreview(which);
        },
        Qt::QueuedConnection);
}

void CEditTagsDlg::OnRefreshPreview(int which)
{
    DoDataExchange(true);
    ExpansionSettings settings;
    settings.templates = m_templates;
    settings.applyCaseAndReplace = m_checked;
    settings.counterFrom = m_counterFrom;
    settings.counterStep = m_counterStep;
    settings.counterDigits = m_counterDigits + 1;
    settings.caseMode = static_cast<CaseMode>(m_caseChange);
    settings.searchText = m_searchText;
    settings.replaceText = m_replaceText;
    m_refresh.Start(settings, which);
    if (m_previewModel.rowCount() > 0) {
        for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
            m_previewed[static_cast<size_t>(k)] =
                m_previewed[static_cast<size_t>(k)] || which == 0 || which == k + 1;
        }
    }
    // The rows on screen first, then as many more as fit in a frame; the rest follows in
    // slices between the keys typed meanwhile.
    ComputeVisibleRows();
    m_refresh.Continue(kRefreshSliceMs);
    if (m_refresh.Busy()) {
        QueueRefreshSlice();
    } else {
        ShowFinishedColumns();
    }
}

void CEditTagsDlg::ComputeVisibleRows()
{
    if (!m_refresh.Busy()) {
        return;
    }
    const int first = std::max(0, m_preview->rowAt(0));
    const int last = m_preview->rowAt(m_preview->viewport()->height() - 1);
    m_refresh.ComputeRows(first, last < 0 ? first + 100 : last);
}

void CEditTagsDlg::QueueRefreshSlice()
{
    if (m_sliceQueued) {
        return;
    }
    m_sliceQueued = true;
    QMetaObject::invokeMethod(this, &CEditTagsDlg::OnRefreshSlice, Qt::QueuedConnection);
}

void CEditTagsDlg::OnRefreshSlice()
{
    m_sliceQueued = false;
    ComputeVisibleRows();
    if (m_refresh.Continue(kRefreshSliceMs)) {
        ShowFinishedColumns();
    } else {
        QueueRefreshSlice();
    }
}

void CEditTagsDlg::FinishRefresh()
{
    m_refresh.Finish();
    ShowFinishedColumns();
}

void CEditTagsDlg::ShowFinishedColumns()
{
    const int finished = m_refresh.TakeFinishedColumns();
    if (finished == 0) {
        return;
    }
    for (int column = 1; column < PreviewModel::kColumnCount; ++column) {
        if (finished & (1 << column)) {
            FitPreviewColumns(column);
        }
    }
    m_previewModel.MarksChanged();
    ShowChangeCount();
}

void CEditTagsDlg::ShowChangeCount()
{
    const QString title = tr("Quillmark - Edit Tags");
    const int rows = m_previewModel.rowCount();
    if (rows == 0) {
        setWindowTitle(title);
        return;
    }
    const PreviewModel::ChangeCount count = m_previewModel.CountChanges();
    //: Added to the window title: how many of the files a save changes, and how many of
    //: those lose a value.
    const QString counted =
        rows == 1 ? tr("%1 of 1 file changes, %2 with cleared values")
                  : tr("%1 of %n files change, %2 with cleared values", nullptr, rows);
    setWindowTitle(title + QStringLiteral(" - ") + counted.arg(count.changing).arg(count.clearing));
}

void CEditTagsDlg::FitPreviewColumns(int which)
{
    const QFontMetrics metrics = m_preview->fontMetrics();
    const auto textWidth = [&metrics](const QString &text) {
        return metrics.horizontalAdvance(text);
    };
    QuickTextWidth quick(metrics);
    const auto quickWidth = [&quick](const QString &text) { return quick(text); };
    // Column 0 never changes after the rows are made, and a one-field refresh changes one
    // column, so only those are measured again; the widths come out as a full refit.
    for (int column = 0; column < PreviewModel::kColumnCount; ++column) {
        int &width = m_columnWidths[static_cast<size_t>(column)];
        const bool changed = column == 0 ? width == 0 : which == 0 || which == column;
        if (changed) {
            // The heading stays whole too: a translated one may be wider than any value.
            const int heading = m_preview->horizontalHeader()->fontMetrics().horizontalAdvance(
                                    m_previewModel.headerData(column, Qt::Horizontal).toString()) +
                                12;
            width = std::max(heading,
                             FitColumnWidthQuick(m_previewModel, column, textWidth, quickWidth));
            m_preview->horizontalHeader()->resizeSection(column, width);
        }
    }
}

void CEditTagsDlg::OnOK()
{
    // A key typed just before Enter may still have its refresh queued; what is written must
    // be what was typed, so the queued refreshes run first, in order.
    if (m_pendingRefreshes > 0) {
        // Their own complaints about a counter are left out: the check below gives the one
        // message.
        const bool showing = m_showingMessage;
        m_showingMessage = true;
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        m_showingMessage = showing;
    }
    // Every row is written with values worked out for it, under the settings shown.
    FinishRefresh();
    // The bindings are checked before any file is touched, so that no file gets a counter the
    // dialog itself calls invalid.
    if (!DoDataExchange(true)) {
        return;
    }
    // A field in which the files differed starts from an empty template, so a hurried
    // "Start!" would take values from files without a word; the user says so first.
    const QString clearing = ClearingQuestion(m_previewModel.CountChanges().clearedByField);
    if (!clearing.isEmpty() && !m_services.messages.Ask(clearing, QStringLiteral("Quillmark"))) {
        return;
    }
    {
        WaitCursor wait;
        m_saveRan = true;
        CProgressWnd progress(this);
        progress.EnableCancelInLoop();
        progress.Create();
        // Painting after every file took twice as long as writing small files.
        qm::common::ThrottledProgress shown(progress);
        // After a save in which some files failed, "Start!" writes only those: the others
        // already hold their values, and a template with "{N}" would build on them again.
        const QList<qm::common::BatchItem> items = m_previewModel.BatchItems();
        const QList<int> rows = m_previewModel.PendingRows();
        QList<qm::common::BatchResult> results;
        if (!WriteItems(items, progress, shown, results)) {
            return;
        }
        NoteWritten(results, rows);
        ShowChangeCount();
        const qm::common::BatchReport report = qm::common::SummarizeBatch(results, items.size());
        // A stopped save is no success either: the dialog stays open with the files not
        // reached still to write.
        if (!report.problems.isEmpty() || report.notReached > 0) {
            progress.hide();
            QApplication::restoreOverrideCursor();
            ShowMessage(SaveReport(report, items.size()));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            RefreshChangedFiles(report.problems);
            return;
        }
        SaveHistory();
    }
    accept();
}

bool CEditTagsDlg::WriteItems(const QList<qm::common::BatchItem> &items, CProgressWnd &progress,
                              ProgressSink &shown, QList<qm::common::BatchResult> &results)
{
    // Nothing was written yet when the journal cannot be begun: a save that could not be
    // undone is the user's choice.
    const auto askUnjournaled = [this, &progress](const QString &refused) {
        progress.hide();
        QApplication::restoreOverrideCursor();
        const bool anyway =
            m_services.messages.Ask(tr("This save cannot be undone: %1. Save anyway?").arg(refused),
                                    QStringLiteral("Quillmark"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (anyway) {
            progress.show();
        }
        return anyway;
    };
    const qm::undo::UndoableBatch written = qm::undo::ApplyUndoableBatch(
        m_services.journal, {qm::undo::BatchKind::Save, qm::undo::TemplateSummary(m_templates), 0},
        items, m_services.tagCtrl, shown, askUnjournaled, {}, SaveOptions());
    results = written.batch.results;
    if (written.gaveUp) {
        return false;
    }
    if (!written.batch.journalError.isEmpty()) {
        progress.hide();
        QApplication::restoreOverrideCursor();
        m_services.messages.Show(written.batch.journalError, QStringLiteral("Quillmark"),
                                 MessageIcon::Warning);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    return true;
}

void CEditTagsDlg::NoteWritten(const QList<qm::common::BatchResult> &results,
                               const QList<int> &rows)
{
    // Our own writes are no change by another program when "Start!" is pressed again.
    for (qsizetype i = 0; i < results.size() && i < rows.size(); ++i) {
        const qm::common::BatchResult &result = results[i];
        if (result.stamp) {
            m_previewModel.ReplaceStamp(result.path, *result.stamp);
        }
        if (result.outcome == qm::common::BatchOutcome::Written ||
            result.outcome == qm::common::BatchOutcome::Unchanged) {
            m_previewModel.MarkWritten(rows[i]);
        }
    }
}

void CEditTagsDlg::RefreshChangedFiles(const QList<qm::common::BatchResult> &failures)
{
    // Values worked out from tags a file no longer has are worked out again from what it
    // holds now, for the user to see before pressing "Start!" again.
    bool stale = false;
    for (const qm::common::BatchResult &failure : failures) {
        if (failure.outcome == qm::common::BatchOutcome::ChangedSinceRead) {
            m_previewModel.ForgetStamp(failure.path);
            stale = true;
        }
    }
    // One refresh reads every file again, however many of them changed.
    if (stale) {
        PostRefresh(0);
    }
}

void CEditTagsDlg::reject()
{
    SaveHistory();
    QDialog::reject();
}

void CEditTagsDlg::RestoreGeometry()
{
    QRect centred(QPoint(0, 0), size());
    const QWidget *owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (owner != nullptr) {
        centred.moveCenter(owner->frameGeometry().center());
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        centred.moveCenter(screen->availableGeometry().center());
    }
    const qm::common::WindowPlacement restored = RestoreEditGeometry(m_services.settings, centred);
    m_frameKeeper.Check(*this);
    if (restored.maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    move(restored.frame.topLeft());
    m_frameKeeper.Restore(*this, restored.frame.size());
    OnSize();
}

void CEditTagsDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_frameKeeper.Check(*this)) {
        RecordPosition();
    }
}

void CEditTagsDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Without a window manager nothing holds the window to its minimum; hold it here.
    if (m_opened && !isMaximized() && (width() < minimumWidth() || height() < minimumHeight())) {
        QMetaObject::invokeMethod(
            this, [this] { resize(size().expandedTo(minimumSize())); }, Qt::QueuedConnection);
    }
    OnSize();
    if (m_frameKeeper.Check(*this)) {
        RecordPosition();
    }
}

void CEditTagsDlg::OnSize()
{
    if (!m_opened) {
        return;
    }
    DoDataExchange(true);
    qm::common::ApplyPlacements(
        *this, EditLayout(width(), height()), [](QWidget &control, QRect rect) {
            // A combo box's rectangle includes its drop-down list; the closed box keeps its own
            // height, centred on the row the way the texts beside it are.
            if (qobject_cast<QComboBox *>(&control) != nullptr) {
                const int boxHeight = std::min(rect.height(), control.sizeHint().height());
                rect.setTop(rect.top() + std::min(0, (20 - boxHeight) / 2));
                rect.setHeight(boxHeight);
            }
            return rect;
        });
    // A caption wider than its place (a token label, or a translated caption) gets a smaller
    // font rather than being cut.
    qm::common::FitCaptionFonts(*this);
    StoreEditSize(m_services.settings, frameGeometry().size());
    DoDataExchange(false);
}

void CEditTagsDlg::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    m_frameKeeper.Check(*this);
    RecordPosition();
}

void CEditTagsDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        RecordPosition();
    }
}

void CEditTagsDlg::RecordPosition()
{
    if (!m_opened) {
        return;
    }
    // A maximized window is recorded at a negative position, which reopens it maximized;
    // not every window system reports one by itself.
    StoreEditPosition(m_services.settings,
                      isMaximized() ? QPoint(-1, -1) : frameGeometry().topLeft());
}
