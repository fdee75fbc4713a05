// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>
#include <QStringList>

class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace qm::browser {

/// A table the user reads and picks rows of, but never edits, with `headers` as its columns;
/// Tab leaves it for the next control.
QTableWidget *MakeTable(QWidget *parent, const QString &name, const QStringList &headers);

/// A cell of such a table, its whole text in its tip (or `tip`); `dim` greys and slants it, for
/// a row that is not written or stays as it is.
QTableWidgetItem *Cell(const QString &text, bool dim = false, const QString &tip = QString());

/// The row of a dialog's buttons at its bottom right: `start` the default, which Enter
/// presses, `close` beside it (object names "startButton" and "closeButton").
QHBoxLayout *StartCloseRow(QPushButton *start, QPushButton *close);

} // namespace qm::browser
