// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;

/// The Donate button (control 1053): the 74 by 21 pixel picture ":/about/donate.png", white
/// drawn as transparent, the same in every state.
class DonateButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit DonateButton(QWidget *parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

/// The About box (dialog 100): the program's version, the tag component's version, a
/// copyright line and the Donate button, which opens the donation page in the browser and
/// leaves the box open.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    /// Opens a web address; returns false when it could not.
    using UrlOpener = std::function<bool(const QUrl &)>;

    explicit CAboutDlg(QWidget *parent = nullptr);

    /// Replaces the platform's URL handler (tests).
    void SetUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    /// The donation page: the build setting QM_DONATION_URL.
    static QUrl DonationPageUrl();

public slots:
    /// Opens DonationPageUrl() when it is an http or https address; anything else is never
    /// handed to the URL handler.
    void OnDonate();

private:
    void OnInitDialog();

    DonateButton *m_btnDonate = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_moduleVersion = nullptr;
    UrlOpener m_openUrl;
};

/// `version`, or `fallback` when it is empty.
QString VersionOrFallback(const QString &version, const QString &fallback);
