// What the program leaves for the uninstaller and for its own next start: the exit report (the address
// of the uninstall-feedback page with the facts of this run, stored as "UninstallURL" in the
// configuration key) and the hand-off file "Setting.xml" that makes the next start scan the same archive.
#pragma once

#include <QString>

namespace korvale {

// The facts the exit report's placeholders are filled from.
struct ExitReportFacts {
    QString osName;          // <OS Name>
    QString osBits;          // <OS32 or OS64>
    QString outlookVersion;  // <Outlook Version>
    QString outlookBits;     // <Outlook32 or Outlook64>
    QString scanState;       // <ScanCompleted or ScanAborted>
    QString validity;        // <Good or Bad>
    QString saveState;       // <SaveCompleted or SaveAborted>
};

// The facts of this platform (no Outlook: "Not found") with the run's status words.
ExitReportFacts CurrentExitReportFacts(const std::string& scanState, const std::string& validity,
                                       const std::string& saveState);

// The address: `page` followed by the query with every placeholder replaced by its value (escaped for an
// address); a placeholder whose value is empty is removed; "korvaleconverterforolm" becomes `productName`
// when one is given.
QString ExitReportUrl(const QString& page, const ExitReportFacts& facts, const QString& productName);

// Stores the exit report as "UninstallURL" in the configuration key (the page from its "UninstallPage"
// value, the product from "ProductName"). Nothing is sent anywhere; a key that cannot be written leaves
// no report and says nothing.
bool WriteExitReport(const ExitReportFacts& facts);

// The hand-off file: "<Details><FilePath>path</FilePath></Details>" for an OLM path (the path escaped
// for XML).
QString HandOffText(const QString& olmPath);
// Creates or replaces the hand-off file with `text` in UTF-8 and one zero byte; an empty text writes
// nothing. False when the file could not be written.
bool WriteHandOffFile(const QString& path, const QString& text);
// The OLM path of a hand-off file, which is deleted whatever it held; empty when there is none, it
// cannot be read or it names no path.
QString TakeHandOffFile(const QString& path);

}  // namespace korvale
