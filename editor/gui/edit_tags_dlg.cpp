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
#include "editor/core/edit_save.h"
#include "editor/core/edit_settings.h"
#include "editor/gui/journaled_save.h"
#include "editor/gui/select_range.h"
#include "undo/core/journal_rule.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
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
constexpr int kStartId = 1;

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
    connect(&m_refresh, &RefreshScheduler::RefreshDue, this, &CEditTagsDlg::OnRefreshPreview);
    connect(&m_refresh, &RefreshScheduler::ColumnsFinished, this,
            &CEditTagsDlg::ShowFinishedColumns);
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
    boxes[kSearchSlot] = {kSearchSlot, m_searchBox, &m_values.search};
    boxes[kReplaceSlot] = {kReplaceSlot, m_replaceBox, &m_values.replace};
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

    m_values = LoadEditSettings(m_services.settings);
    for (const HistoryBox &box : HistoryBoxes()) {
        box.combo->clear();
        box.combo->addItems(OpenHistory(m_services.settings, box.slot, *box.text));
        ShowTemplate(box.combo, *box.text);
    }

    m_previewModel.SetFiles(m_fileNames);
    // Values the main window showed may seed the templates: saving checks against its reads,
    // and the old values are taken from them. The other files are read ahead while the
    // dialog opens; the refresh takes them in the order it works the rows out.
    m_reads = ReadUnhandedFiles(m_previewModel, m_shownReads, m_services.tagCtrl);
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
            m_values.checked[k] = check->isChecked();
        } else {
            check->setChecked(m_values.checked[k]);
        }
    }
    if (save) {
        if (!ExchangeCounter(m_counterFromEdit, kCounterFromRange.minimum,
                             kCounterFromRange.maximum, m_values.counterFrom) ||
            !ExchangeCounter(m_counterStepEdit, kCounterStepRange.minimum,
                             kCounterStepRange.maximum, m_values.counterStep)) {
            return false;
        }
        m_values.counterDigits = m_digitsList->currentIndex();
        m_values.caseChange = m_caseList->currentIndex();
        return true;
    }
    for (auto [edit, value] : {std::pair{m_counterFromEdit, m_values.counterFrom},
                               std::pair{m_counterStepEdit, m_values.counterStep}}) {
        if (edit->text() != QString::number(value)) {
            edit->setText(QString::number(value));
        }
    }
    m_digitsList->setCurrentIndex(m_values.counterDigits);
    m_caseList->setCurrentIndex(m_values.caseChange);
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
        const bool previewed = box.slot < qm::tagstore::kFieldCount &&
                               m_refresh.Previewed()[static_cast<size_t>(box.slot)];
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
    SaveEditSettings(m_services.settings, m_values);
}

void CEditTagsDlg::PostRefresh(int which)
{
    m_refresh.Post(which);
}

void CEditTagsDlg::OnRefreshPreview(int which)
{
    DoDataExchange(true);
    m_refresh.Start(ExpansionOf(m_templates, m_values), which);
}

void CEditTagsDlg::ShowFinishedColumns(int finished)
{
    for (int column = 1; column < PreviewModel::kColumnCount; ++column) {
        if (finished & (1 << column)) {
            FitPreviewColumns(column);
        }
    }
    ShowChangeCount();
}

void CEditTagsDlg::ShowChangeCount()
{
    setWindowTitle(EditTitle(m_previewModel.rowCount(), m_previewModel.CountChanges()));
}

void CEditTagsDlg::OnOK()
{
    // A key typed just before Enter may still have its refresh queued; what is written must
    // be what was typed, so the queued refreshes run first, in order.
    if (m_refresh.HasPosted()) {
        // Their own complaints about a counter are left out: the check below gives the one
        // message.
        const bool showing = m_showingMessage;
        m_showingMessage = true;
        m_refresh.RunPosted();
        m_showingMessage = showing;
    }
    // Every row is written with values worked out for it, under the settings shown.
    m_refresh.Finish();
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
        if (!WriteJournaledSave(m_services, qm::undo::TemplateSummary(m_templates), items, progress,
                                shown, results)) {
            return;
        }
        // Our own writes are no change by another program when "Start!" is pressed again.
        NoteSaveResults(m_previewModel, results, rows);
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

void CEditTagsDlg::RefreshChangedFiles(const QList<qm::common::BatchResult> &failures)
{
    // Values worked out from tags a file no longer has are worked out again from what it
    // holds now, for the user to see before pressing "Start!" again. One refresh reads every
    // file again, however many of them changed.
    if (ForgetChangedFiles(m_previewModel, failures)) {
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
