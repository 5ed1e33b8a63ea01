// Exit report and hand-off file.
#include "shell/ExitReport.h"

#include "app/Registry.h"

#include <QFile>
#include <QSaveFile>
#include <QSysInfo>
#include <QUrl>
#include <QXmlStreamReader>

namespace korvale {

namespace {

// The maker's uninstall-feedback page, unless the configuration names another.
constexpr const char* kDefaultUninstallPage = "https://www.korvale.com/uninstall-feedback";

constexpr const char* kQuery =
    "?product=korvaleconverterforolm&os_ver=<OS Name>&os_bit=<OS32 or OS64>&outlook_ver=<Outlook Version>"
    "&outlook_bit=<Outlook32 or Outlook64>&scan_status=<ScanCompleted or ScanAborted>&file_stat=<Good or Bad>"
    "&save_status=<SaveCompleted or SaveAborted>";

}  // namespace

ExitReportFacts CurrentExitReportFacts(const std::string& scanState, const std::string& validity,
                                       const std::string& saveState)
{
    ExitReportFacts facts;
    facts.osName = QSysInfo::prettyProductName();
    facts.osBits = QSysInfo::WordSize == 64 ? QStringLiteral("64") : QStringLiteral("32");
    // There is no Outlook beside this program: its values are those of an Outlook that was not found.
    facts.outlookVersion = QStringLiteral("Not found");
    facts.outlookBits = QStringLiteral("Not found");
    facts.scanState = QString::fromStdString(scanState);
    // The run status word "Valid File" / "Invalid File" is reported as Good / Bad.
    if (validity == "Valid File")
        facts.validity = QStringLiteral("Good");
    else if (validity == "Invalid File")
        facts.validity = QStringLiteral("Bad");
    facts.saveState = QString::fromStdString(saveState);
    return facts;
}

QString ExitReportUrl(const QString& page, const ExitReportFacts& facts, const QString& productName)
{
    const std::pair<const char*, const QString*> values[] = {
        {"<OS Name>", &facts.osName},
        {"<OS32 or OS64>", &facts.osBits},
        {"<Outlook Version>", &facts.outlookVersion},
        {"<Outlook32 or Outlook64>", &facts.outlookBits},
        {"<ScanCompleted or ScanAborted>", &facts.scanState},
        {"<Good or Bad>", &facts.validity},
        {"<SaveCompleted or SaveAborted>", &facts.saveState},
    };
    QString query = QString::fromLatin1(kQuery);
    for (const auto& [placeholder, value] : values)
        query.replace(QLatin1String(placeholder), QString::fromLatin1(QUrl::toPercentEncoding(*value)));
    if (!productName.isEmpty())
        query.replace(QLatin1String("korvaleconverterforolm"),
                      QString::fromLatin1(QUrl::toPercentEncoding(productName)));
    return page + query;
}

bool WriteExitReport(const ExitReportFacts& facts)
{
    CRegistry reg;
    if (!reg.Open(RegistryRoot::LocalMachine, QString::fromLatin1(kConfigKeyPath))) return false;
    QString page, product;
    if (!reg.ReadString(QStringLiteral("UninstallPage"), page) || page.isEmpty())
        page = QString::fromLatin1(kDefaultUninstallPage);
    reg.ReadString(QStringLiteral("ProductName"), product);
    return reg.WriteString(QStringLiteral("UninstallURL"), ExitReportUrl(page, facts, product));
}

QString HandOffText(const QString& olmPath)
{
    return QStringLiteral("<Details><FilePath>") + olmPath.toHtmlEscaped() + QStringLiteral("</FilePath></Details>");
}

bool WriteHandOffFile(const QString& path, const QString& text)
{
    if (text.isEmpty()) return true;
    // Written whole or not at all (a temporary file renamed into place), readable by the user only.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    return file.write(bytes) == bytes.size() && file.commit();
}

QString TakeHandOffFile(const QString& path)
{
    QFile file(path);
    if (!file.exists()) return {};
    QString olmPath;
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.read(1 << 20);
        // The text ends with the zero byte the writer adds.
        const qsizetype zero = bytes.indexOf('\0');
        if (zero >= 0) bytes.truncate(zero);
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("FilePath")) {
                olmPath = xml.readElementText().trimmed();
                break;
            }
        }
        if (xml.hasError()) olmPath.clear();
        file.close();
    }
    // The hand-off file is used once, whatever it held.
    QFile::remove(path);
    return olmPath;
}

}  // namespace korvale
