// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// The translations: every text of the sources is translated in every .ts file, the embedded
// .qm files give those translations, the language is chosen from the locale, and the tag
// store's English reasons reach the user translated.
#include "common/core/app_translators.h"
#include "common/core/status_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using qm::tagstore::TagDetail;
using qm::tagstore::TagStatus;

/// One message of a .ts file.
struct TsMessage
{
    QString context;
    QString source;
    QString comment;
    bool numerus = false;
    bool unfinished = false;
    QStringList translations; // one, or one per plural form
};

QList<TsMessage> ReadTs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    QXmlStreamReader xml(&file);
    QList<TsMessage> messages;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const QStringView name = xml.name();
        if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            messages.append(TsMessage{context, {}, {}, false, false, {}});
            messages.last().numerus =
                xml.attributes().value(QLatin1StringView("numerus")) == u"yes";
        } else if (name == u"source") {
            messages.last().source = xml.readElementText();
        } else if (name == u"comment") {
            messages.last().comment = xml.readElementText();
        } else if (name == u"translation") {
            TsMessage &message = messages.last();
            message.unfinished = xml.attributes().value(QLatin1StringView("type")) == u"unfinished";
            if (!message.numerus) {
                message.translations.append(xml.readElementText());
            }
        } else if (name == u"numerusform") {
            messages.last().translations.append(xml.readElementText());
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

/// The placeholders of a text ("%1", "%n"), the "&" that marks a shortcut, and the line
/// breaks at its ends: what a translation must keep for the program to show it right.
struct Shape
{
    std::multiset<QString> placeholders;
    int shortcuts = 0;
    bool endsWithNewline = false;
    bool startsWithBlankLine = false;
};

Shape ShapeOf(const QString &text, bool withCount)
{
    Shape shape;
    static const QRegularExpression marker(QStringLiteral("%([1-9]|n)"));
    for (const QRegularExpressionMatch &m : marker.globalMatch(text)) {
        if (withCount || m.captured(1) != u"n") {
            shape.placeholders.insert(m.captured());
        }
    }
    QString plain = text;
    shape.shortcuts = int(plain.remove(QStringLiteral("&&")).count(u'&'));
    shape.endsWithNewline = text.endsWith(u'\n');
    shape.startsWithBlankLine = text.startsWith(QStringLiteral("\n\n"));
    return shape;
}

std::string Describe(const TsMessage &m)
{
    return (m.context + QStringLiteral(": \"") + m.source + u'"').toStdString();
}

QStringList TsFiles()
{
    const QDir folder(QStringLiteral(QM_SOURCE_DIR "/resources/translations"));
    QStringList files;
    for (const QString &name : folder.entryList({QStringLiteral("*.ts")}, QDir::Files)) {
        files.append(folder.filePath(name));
    }
    return files;
}

/// A test with an application object, which translators need.
class TranslationTest : public ::testing::Test
{
protected:
    int m_argc = 1;
    char m_name[17] = "translation_test";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_app{m_argc, m_argv};
};

TEST_F(TranslationTest, EverySourceTextIsTranslatedAndEmbedded)
{
    const QStringList tsFiles = TsFiles();
    ASSERT_FALSE(tsFiles.isEmpty());
    for (const QString &tsFile : tsFiles) {
        SCOPED_TRACE(tsFile.toStdString());
        // lupdate over the sources into a copy: a text added to the code but not to the
        // file, or changed in the code, comes out unfinished.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString copy = dir.filePath(QFileInfo(tsFile).fileName());
        ASSERT_TRUE(QFile::copy(tsFile, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        lupdate.start(QStringLiteral(QM_LUPDATE),
                      {QStringLiteral("@" QM_TRANSLATED_SOURCES_LIST), QStringLiteral("-locations"),
                       QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                       QStringLiteral("-tr-function-alias"), QStringLiteral(QM_LUPDATE_ALIAS),
                       QStringLiteral("-silent"), QStringLiteral("-ts"), copy});
        ASSERT_TRUE(lupdate.waitForFinished(120'000));
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

        const QList<TsMessage> messages = ReadTs(copy);
        // Far fewer would mean lupdate found no sources, and the loop below proves nothing.
        ASSERT_GT(messages.size(), 100);

        QTranslator embedded;
        ASSERT_TRUE(embedded.load(QStringLiteral(":/i18n/") + QFileInfo(tsFile).baseName() +
                                  QStringLiteral(".qm")));
        for (const TsMessage &m : messages) {
            SCOPED_TRACE(Describe(m));
            EXPECT_FALSE(m.unfinished);
            ASSERT_FALSE(m.translations.isEmpty());
            const Shape source = ShapeOf(m.source, !m.numerus);
            for (const QString &translation : m.translations) {
                EXPECT_FALSE(translation.isEmpty());
                const Shape shape = ShapeOf(translation, !m.numerus);
                EXPECT_EQ(shape.placeholders, source.placeholders) << translation.toStdString();
                EXPECT_EQ(shape.shortcuts, source.shortcuts) << translation.toStdString();
                EXPECT_EQ(shape.endsWithNewline, source.endsWithNewline);
                EXPECT_EQ(shape.startsWithBlankLine, source.startsWithBlankLine);
            }
            const QByteArray context = m.context.toUtf8();
            const QByteArray text = m.source.toUtf8();
            const QByteArray comment = m.comment.toUtf8();
            if (m.numerus) {
                for (const int n : {1, 2, 5, 21}) {
                    EXPECT_TRUE(m.translations.contains(
                        embedded.translate(context.constData(), text.constData(),
                                           m.comment.isEmpty() ? nullptr : comment.constData(), n)))
                        << "count " << n;
                }
            } else {
                EXPECT_EQ(embedded.translate(context.constData(), text.constData(),
                                             m.comment.isEmpty() ? nullptr : comment.constData()),
                          m.translations.first());
            }
        }
    }
}

TEST_F(TranslationTest, TheFirstLanguageTheProgramSpeaksIsChosen)
{
    struct Case
    {
        const char *locale;
        bool german;
    };
    const Case cases[] = {
        {"de_DE", true},
        {"de_AT", true}, // a country without a file of its own takes the language's
        {"en_US", false},
        {"fr_FR", false}, // no French translation: English, with Qt's texts in English too
        {"C", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        const AppTranslators translators{QLocale(QString::fromLatin1(c.locale))};
        EXPECT_EQ(translators.ProgramTranslated(), c.german);
        EXPECT_EQ(translators.QtTranslated(), c.german);
        EXPECT_EQ(QCoreApplication::translate("CQuillmarkDlg", "Edit Tag(s)"),
                  c.german ? QStringLiteral("Bearbeiten") : QStringLiteral("Edit Tag(s)"));
        // Qt's standard buttons, from Debian's Qt translations.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                  c.german ? QStringLiteral("Abbrechen") : QStringLiteral("Cancel"));
    }
    // Gone with the translators.
    EXPECT_EQ(QCoreApplication::translate("CQuillmarkDlg", "Edit Tag(s)"),
              QStringLiteral("Edit Tag(s)"));
}

std::vector<TagStatus> AllStatuses()
{
    std::vector<TagStatus> all;
    for (int s = 0; s <= int(TagStatus::WriteFailedPartly); ++s) {
        all.push_back(TagStatus(s));
    }
    return all;
}

QString English(TagStatus status)
{
    const std::string_view text = qm::tagstore::DescribeStatus(status);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

TEST_F(TranslationTest, StatusTextsAreTheTagStoresSentencesTranslated)
{
    for (const TagStatus status : AllStatuses()) {
        SCOPED_TRACE(int(status));
        // Without a translation the tag store's own sentence shows.
        EXPECT_EQ(StatusText(status), English(status));
    }
    const AppTranslators german{QLocale(QStringLiteral("de_DE"))};
    ASSERT_TRUE(german.ProgramTranslated());
    for (const TagStatus status : AllStatuses()) {
        SCOPED_TRACE(int(status));
        EXPECT_NE(StatusText(status), English(status));
    }
    EXPECT_EQ(StatusText(TagStatus::NotFound), QStringLiteral("Die Datei existiert nicht."));
}

std::vector<TagDetail> AllDetails()
{
    std::vector<TagDetail> all;
    for (int d = 0; d <= int(qm::tagstore::kLastTagDetail); ++d) {
        all.push_back(TagDetail(d));
    }
    return all;
}

TEST_F(TranslationTest, EveryReasonIsTheTagStoresWordsTranslated)
{
    // Every status and detail, alone and with a note: put together as the tag store does, and
    // translated, so that a text lupdate missed or a translation lacking shows here.
    const std::string note = "Operation not supported";
    for (const TagStatus status : AllStatuses()) {
        for (const TagDetail detail : AllDetails()) {
            SCOPED_TRACE(std::to_string(int(status)) + "/" + std::to_string(int(detail)));
            EXPECT_EQ(ReasonText(status, detail, note).toStdString(),
                      qm::tagstore::DescribeReason(status, detail, note));
        }
    }
    const AppTranslators german{QLocale(QStringLiteral("de_DE"))};
    ASSERT_TRUE(german.ProgramTranslated());
    for (const TagDetail detail : AllDetails()) {
        SCOPED_TRACE(int(detail));
        const std::string english = qm::tagstore::DescribeReason(TagStatus::Damaged, detail);
        const QString shown = ReasonText(TagStatus::Damaged, detail);
        EXPECT_NE(shown.toStdString(), english);
        if (qm::tagstore::IsIndexProblem(detail)) {
            // What is wrong is translated as well as its frame.
            const std::string_view words = qm::tagstore::DescribeDetail(detail);
            EXPECT_FALSE(shown.contains(QString::fromUtf8(words.data(), qsizetype(words.size()))))
                << shown.toStdString();
        }
    }
}

TEST_F(TranslationTest, ReasonsAreTranslatedWithTheirDetails)
{
    const AppTranslators german{QLocale(QStringLiteral("de_DE"))};
    ASSERT_TRUE(german.ProgramTranslated());
    struct Case
    {
        TagStatus status;
        TagDetail detail;
        std::string note;
        QString shown;
    };
    const Case cases[] = {
        {TagStatus::ReadOnly, TagDetail::None, "",
         QStringLiteral("Die Datei ist schreibgeschützt; sie wurde nicht geändert.")},
        // The sentence with a system error after it: the error stays as the system words it.
        {TagStatus::OwnerNotKept, TagDetail::SystemError, "Operation not supported",
         StatusText(TagStatus::OwnerNotKept) + QStringLiteral(" (Operation not supported)")},
        {TagStatus::Damaged, TagDetail::StandardIndexShort, "",
         QStringLiteral("Der Index der Datei ist beschädigt (ein Standard-Index ist zu kurz); "
                        "sie wurde nicht geändert.")},
        {TagStatus::Damaged, TagDetail::TagListDamaged, "",
         QStringLiteral("Die Tag-Liste der Datei ist beschädigt; sie wurde nicht geändert.")},
        // Worded by the program itself, already in the user's language.
        {TagStatus::Declined, TagDetail::OwnWords, "Die Vorlage für Titel könnte …",
         QStringLiteral("Die Vorlage für Titel könnte …")},
        // Without words of its own, the status's sentence.
        {TagStatus::Declined, TagDetail::OwnWords, "", StatusText(TagStatus::Declined)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(ReasonText(c.status, c.detail, c.note), c.shown);
    }
}

} // namespace
