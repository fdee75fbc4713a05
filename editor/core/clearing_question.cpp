// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/clearing_question.h"

#include "common/core/field_table.h"

#include <QCoreApplication>
#include <QStringList>

namespace qm::editor {

QString ClearingQuestion(const std::array<int, qm::tagstore::kFieldCount> &clearedByField)
{
    QStringList clauses;
    for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
        const int files = clearedByField[static_cast<size_t>(field)];
        if (files <= 0) {
            continue;
        }
        const QString name = qm::common::DisplayName(field);
        QString clause;
        if (!clauses.isEmpty()) {
            //: Each further field in the question before a save that removes values, after
            //: "Author is removed from 2,000 files": %1 the field's name, %Ln the number of
            //: files that lose its value.
            clause = QCoreApplication::translate("ClearingQuestion", "%1 from %Ln", nullptr, files);
        } else if (files == 1) {
            //: The first field named in the question before a save that removes values: %1
            //: is the field's name.
            clause = QCoreApplication::translate("ClearingQuestion", "%1 is removed from 1 file");
        } else {
            //: The first field named in the question before a save that removes values: %1
            //: is the field's name, %Ln the number of files that lose its value.
            clause = QCoreApplication::translate("ClearingQuestion", "%1 is removed from %Ln files",
                                                 nullptr, files);
        }
        clauses.append(clause.arg(name));
    }
    if (clauses.isEmpty()) {
        return {};
    }
    QString list = clauses.takeLast();
    if (!clauses.isEmpty()) {
        QString head = clauses.takeFirst();
        for (const QString &clause : std::as_const(clauses)) {
            //: Joins the fields of a list but the last: "Author is removed from 2 files,
            //: Comment from 2".
            head = QCoreApplication::translate("ClearingQuestion", "%1, %2").arg(head, clause);
        }
        //: Joins the last field of a list to the others.
        list = QCoreApplication::translate("ClearingQuestion", "%1 and %2").arg(head, list);
    }
    //: %1 names the fields a save removes from files and in how many: "Author is removed from
    //: 2,000 files and Comment from 2,000".
    return QCoreApplication::translate("ClearingQuestion", "%1. Save anyway?").arg(list);
}

} // namespace qm::editor
