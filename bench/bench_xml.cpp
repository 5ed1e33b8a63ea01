// Benchmarks of CXmlDocument on realistic mail documents: parse alone, parse plus the
// header fields the mail list needs, and loading raw bytes (encoding detection included).
#include "xml/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <string>

using korvale::CXmlDocument;

namespace {

// A mail document in the vocabulary Outlook for Mac exports, with an HTML body of roughly
// bodyKilobytes and a plain-text copy of it.
std::string MakeMailDocument(int bodyKilobytes, int recipients)
{
    // The same list is used for both Cc and To, so each recipient is parsed twice. The &amp; puts
    // an entity into every name.
    std::string addresses;
    for (int i = 0; i < recipients; ++i)
        addresses += "<emailAddress OPFContactEmailAddressAddress=\"person" + std::to_string(i) +
                     "@example.com\" OPFContactEmailAddressName=\"Person " + std::to_string(i) +
                     " &amp; Partner\" OPFContactEmailAddressType=\"0\"/>";
    // The markup is escaped, so the body is one long run of text to the XML parser and not a tree
    // of child elements.
    std::string html = "&lt;html&gt;&lt;body&gt;";
    std::string plain;
    const std::string paragraph =
        "&lt;p style=&quot;font-family: Calibri&quot;&gt;Dear team, the quarterly figures are attached &#8211; "
        "please review them before Friday. Gr&#252;&#223;e, caf&#233; &amp; more.&lt;/p&gt;\n";
    const std::string line = "Dear team, the quarterly figures are attached - please review them before Friday.\n";
    // The size is tested before each append and counts the escaped text, so html passes the
    // requested size by less than one paragraph. The plain copy gets one line per paragraph and
    // ends up shorter, as its line is shorter.
    while (html.size() < static_cast<std::size_t>(bodyKilobytes) * 1024) {
        html += paragraph;
        plain += line;
    }
    html += "&lt;/body&gt;&lt;/html&gt;";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<emails>\n<email>\n"
           "<OPFMessageCopyAttachmentList><messageAttachment OPFAttachmentName=\"figures.xlsx\" "
           "OPFAttachmentContentExtension=\"xlsx\" OPFAttachmentURL=\"com.microsoft.__Attachments/figures.xlsx\"/>"
           "</OPFMessageCopyAttachmentList>\n"
           "<OPFMessageCopyBCCAddresses/>\n"
           "<OPFMessageCopyBody>" +
           plain +
           "</OPFMessageCopyBody>\n"
           "<OPFMessageCopyCCAddresses>" +
           addresses +
           "</OPFMessageCopyCCAddresses>\n"
           "<OPFMessageCopyCategoryList><category OPFCategoryCopyName=\"Work\"/></OPFMessageCopyCategoryList>\n"
           "<OPFMessageCopyFromAddresses><emailAddress OPFContactEmailAddressAddress=\"boss@example.com\" "
           "OPFContactEmailAddressName=\"The Boss\"/></OPFMessageCopyFromAddresses>\n"
           "<OPFMessageCopyHTMLBody>" +
           html +
           "</OPFMessageCopyHTMLBody>\n"
           "<OPFMessageCopyReceivedTime>2019-08-05T14:03:10</OPFMessageCopyReceivedTime>\n"
           "<OPFMessageCopySentTime>2019-08-05T14:03:00</OPFMessageCopySentTime>\n"
           "<OPFMessageCopySubject>Quarterly figures &#8211; Q3</OPFMessageCopySubject>\n"
           "<OPFMessageCopyToAddresses>" +
           addresses +
           "</OPFMessageCopyToAddresses>\n"
           "<OPFMessageGetHasHTML>1</OPFMessageGetHasHTML>\n"
           "<OPFMessageGetPriority>3</OPFMessageGetPriority>\n"
           "</email>\n</emails>\n";
}

// What the header step reads of each mail: subject, date, sender and To/Cc names.
std::size_t ReadHeader(CXmlDocument& doc)
{
    // The summed lengths give the caller one value that depends on every field read. The sender
    // address, for instance, adds 16 and the sent time 19.
    std::size_t n = 0;
    if (!doc.FindChildElement("email")) return 0;
    // The position is still inside the email element on return, so a caller has to load the
    // document again or reset the position before the next call.
    doc.EnterElement();
    // The lookups from here on follow the order in which MakeMailDocument writes the elements. The
    // loops rely on FindChildElement moving on from its last match, so a new field belongs at its
    // place in that order.
    if (doc.FindChildElement("OPFMessageCopyCCAddresses")) {
        doc.EnterElement();
        while (doc.FindChildElement("emailAddress")) n += doc.ChildAttributeValue("OPFContactEmailAddressName").size();
        // Each EnterElement is paired with a LeaveElement, so the next lookup is again among the
        // children of the email.
        doc.LeaveElement();
    }
    if (doc.FindChildElement("OPFMessageCopyFromAddresses")) {
        doc.EnterElement();
        // Only the first sender counts, unlike the recipients, which are all read.
        if (doc.FindChildElement("emailAddress")) n += doc.ChildAttributeValue("OPFContactEmailAddressAddress").size();
        doc.LeaveElement();
    }
    if (doc.FindChildElement("OPFMessageCopySentTime")) n += doc.ChildElementText().size();
    if (doc.FindChildElement("OPFMessageCopySubject")) n += doc.ChildElementText().size();
    if (doc.FindChildElement("OPFMessageCopyToAddresses")) {
        doc.EnterElement();
        while (doc.FindChildElement("emailAddress")) n += doc.ChildAttributeValue("OPFContactEmailAddressName").size();
        doc.LeaveElement();
    }
    return n;
}

void BM_ParseMail(benchmark::State& state)
{
    // The document is built before the timed loop, so only the parser is measured. The argument is
    // the body size in kilobytes, with 8 recipients in each list.
    const std::string xml = MakeMailDocument(static_cast<int>(state.range(0)), 8);
    CXmlDocument doc;
    for (auto _ : state) {
        doc.SetDocumentText(xml);
        // Using the element count keeps the compiler from dropping the parse as unused work.
        benchmark::DoNotOptimize(doc.ElementCount());
    }
    // The rate is based on the whole document, including the plain copy and the addresses, not on
    // the HTML body alone.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(xml.size()));
}
BENCHMARK(BM_ParseMail)->Arg(2)->Arg(20)->Arg(200);

void BM_ParseMailAndReadHeader(benchmark::State& state)
{
    const std::string xml = MakeMailDocument(static_cast<int>(state.range(0)), 8);
    CXmlDocument doc;
    for (auto _ : state) {
        doc.SetDocumentText(xml);
        // The documents are the same as in BM_ParseMail, so the difference at equal arguments is
        // the cost of reading the header fields.
        benchmark::DoNotOptimize(ReadHeader(doc));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(xml.size()));
}
BENCHMARK(BM_ParseMailAndReadHeader)->Arg(2)->Arg(20)->Arg(200);

void BM_LoadBufferAndReadHeader(benchmark::State& state)
{
    // The size matches Arg(20) of BM_ParseMailAndReadHeader, so the two results differ by what
    // LoadBuffer does beyond SetDocumentText.
    const std::string xml = MakeMailDocument(20, 8);
    CXmlDocument doc;
    for (auto _ : state) {
        doc.LoadBuffer(xml);
        benchmark::DoNotOptimize(ReadHeader(doc));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(xml.size()));
}
BENCHMARK(BM_LoadBufferAndReadHeader);

void BM_ReadHtmlBody(benchmark::State& state)
{
    const std::string xml = MakeMailDocument(200, 8);
    CXmlDocument doc;
    // Parsing happens once, outside the loop, which leaves only the lookup and the text extraction
    // to be timed.
    doc.SetDocumentText(xml);
    for (auto _ : state) {
        // The previous round ended inside the email element. Without the reset, the search for
        // "email" would run among that element's own children.
        doc.ResetPos();
        doc.FindChildElement("email");
        doc.EnterElement();
        doc.FindChildElement("OPFMessageCopyHTMLBody");
        benchmark::DoNotOptimize(doc.ChildElementText());
    }
    // The rate uses the nominal body size, 204800 bytes a round, because the rest of the document
    // is not extracted here.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 200 * 1024);
}
BENCHMARK(BM_ReadHtmlBody);

}  // namespace

// The macro supplies main, which runs the benchmarks registered above.
BENCHMARK_MAIN();
