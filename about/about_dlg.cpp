// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "about/about_dlg.h"

#include "common/gui/text_fit.h"
#include "tagstore/reelcap_ctrl.h"

#include <QBitmap>
#include <QDesktopServices>
#include <QLabel>
#include <QPainter>

namespace {

// Dialog units of the box's layout, turned into pixels with the dialog font.
struct DialogUnits
{
    int baseX;
    int baseY;
    QRect operator()(int x, int y, int w, int h) const
    {
        return QRect(x * baseX / 4, y * baseY / 8, w * baseX / 4, h * baseY / 8);
    }
};

QLabel *MakeStatic(QWidget *parent, int id, const QString &text, const QRect &rect)
{
    auto *label = new QLabel(text, parent);
    if (id != 0) {
        label->setObjectName(QString::number(id));
    }
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(rect);
    return label;
}

} // namespace

QString VersionOrFallback(const QString &version, const QString &fallback)
{
    return version.isEmpty() ? fallback : version;
}

DonateButton::DonateButton(QWidget *parent) : QAbstractButton(parent)
{
    const QPixmap picture(QStringLiteral(":/about/donate.png"));
    m_picture = picture;
    if (!m_picture.isNull()) {
        m_picture.setMask(picture.createMaskFromColor(Qt::white));
    }
    setText(tr("Donate"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize DonateButton::sizeHint() const
{
    return {74, 21};
}

void DonateButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    painter.drawPixmap(rect(), m_picture, m_picture.rect());
}

CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent), m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setWindowTitle(tr("About Quillmark"));
    const QFontMetrics metrics(font());
    const DialogUnits du{std::max(1, metrics.averageCharWidth()), std::max(1, metrics.height())};

    auto *icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/quillmark.png")).pixmap(32, 32));
    icon->setGeometry(du(11, 17, 21, 20));
    icon->setAlignment(Qt::AlignCenter);

    //: The version number follows directly.
    m_version = MakeStatic(this, 1052, tr("Bluefern's Quillmark ver."), du(46, 7, 150, 8));
    MakeStatic(this, 0, tr("Copyright \u00A9 2026 Bluefern"), du(46, 28, 150, 8));
    m_btnDonate = new DonateButton(this);
    m_btnDonate->setObjectName(QStringLiteral("1053"));
    m_btnDonate->setGeometry(du(73, 44, 50, 14));
    //: The tag component's version number follows directly.
    m_moduleVersion = MakeStatic(this, 1054, tr("Using Reelcap Module ver."), du(46, 17, 150, 8));
    setFixedSize(du(0, 0, 203, 65).size());
    connect(m_btnDonate, &QAbstractButton::clicked, this, &CAboutDlg::OnDonate);
    OnInitDialog();
}

void CAboutDlg::OnInitDialog()
{
    const QString program = VersionOrFallback(QStringLiteral(QM_VERSION), QStringLiteral("1.0.0"));
    m_version->setText(m_version->text() + program);
    // The tag component is built into the program, so its version comes from the component
    // itself rather than from a registration on the system.
    const std::string_view module = CReelcapctrl::Version();
    m_moduleVersion->setText(
        m_moduleVersion->text() +
        VersionOrFallback(QString::fromUtf8(module.data(), static_cast<qsizetype>(module.size())),
                          QStringLiteral("?.?.?")));
    // The picture decides the button's size; its place stays where the layout put it.
    m_btnDonate->resize(74, 21);
    // A translated line wider than the box gets a smaller font rather than being cut.
    qm::common::FitCaptionFonts(*this);
}

QUrl CAboutDlg::DonationPageUrl()
{
    return QUrl(QStringLiteral(QM_DONATION_URL), QUrl::StrictMode);
}

void CAboutDlg::OnDonate()
{
    const QUrl url = DonationPageUrl();
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return;
    }
    m_openUrl(url);
}
