// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace qm::test {

/// A list of texts written as UTF-8 literals: L({"set", "--title", "x"}).
inline QStringList L(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts) {
        list.append(QString::fromUtf8(text));
    }
    return list;
}

} // namespace qm::test
