// The reference EML: GMime's object tree and writer, as the EML writer used them before it wrote
// the MIME structure and bodies itself.
#include "GMimeReference.h"

#if KORVALE_REFERENCE_GMIME
#include <gmime/gmime.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "base/Files.h"
#include "items/OleDate.h"
#include "store/StoreError.h"
#include "writers/GMimeHandles.h"
#include "writers/HeaderText.h"
#include "writers/MailFileWriter.h"
#endif

namespace korvale::testing {

#if KORVALE_REFERENCE_GMIME
namespace {

namespace fs = std::filesystem;

std::FILE* OpenFile(const fs::path& path, const char* mode) { return std::fopen(path.string().c_str(), mode); }

// A text part in UTF-8 with the encoding that keeps its lines within the limits of RFC 5322
// (7bit when it can, else quoted-printable or base64, as GMime judges best).
GMimeObject* TextPart(const char* subtype, std::string_view text)
{
    // The content is set as UTF-8 bytes: g_mime_text_part_set_text would convert it to the
    // smallest charset that fits (ISO-8859-1 for Latin text), and readers then differ.
    GMimeTextPart* part = g_mime_text_part_new_with_subtype(subtype);
    g_mime_text_part_set_charset(part, "utf-8");
    GMimePart* p = GMIME_PART(part);
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(text.data(), text.size());
    GMimeDataWrapper* content = g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT);
    g_object_unref(stream);
    g_mime_part_set_content(p, content);
    g_object_unref(content);
    g_mime_part_set_content_encoding(p, g_mime_part_get_best_content_encoding(p, GMIME_ENCODING_CONSTRAINT_7BIT));
    return GMIME_OBJECT(part);
}

GMimeObject* AttachmentPart(const MailAttachmentView& a)
{
    const std::string& type = a.contentType;
    const auto slash = type.find('/');
    std::string major = "application";
    std::string minor = "octet-stream";
    if (slash != std::string::npos && slash > 0 && slash + 1 < type.size() &&
        type.find_first_of(" \t\r\n;\"") == std::string::npos) {
        major = type.substr(0, slash);
        minor = type.substr(slash + 1);
    }
    GMimePart* part = g_mime_part_new_with_type(major.c_str(), minor.c_str());
    GMimeStream* stream = nullptr;
    if (!a.data->dataFile.empty()) {
        std::FILE* f = OpenFile(a.data->dataFile, "rb");
        if (!f) {
            g_object_unref(part);
            throw StoreError(StoreErrorKind::NotFound, "cannot read attachment " + PathUtf8(a.data->dataFile));
        }
        stream = g_mime_stream_file_new(f);  // the stream closes the file
    } else {
        const Binary& bytes = a.data->data;
        stream = g_mime_stream_mem_new_with_buffer(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    GMimeDataWrapper* content = g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT);
    g_object_unref(stream);
    g_mime_part_set_content(part, content);
    g_object_unref(content);
    const std::string fileName = CleanHeaderText(a.fileName);
    const std::string contentId = CleanHeaderToken(a.contentId);
    const bool inlinePart = a.isInline && !contentId.empty();
    g_mime_object_set_disposition(GMIME_OBJECT(part), inlinePart ? "inline" : "attachment");
    // GMime writes a non-ASCII name as an RFC 2231 parameter (filename*=utf-8''...).
    if (!fileName.empty()) g_mime_part_set_filename(part, fileName.c_str());
    if (!contentId.empty()) g_mime_part_set_content_id(part, contentId.c_str());
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    return GMIME_OBJECT(part);
}

// A message id as GMime wants it: the first id of the text, without its angle brackets, control
// characters or spaces (which would let the archive add headers).
std::string BareMessageId(const std::string& text)
{
    std::string id = CleanHeaderToken(text);
    const std::size_t start = id.find_first_not_of('<');
    if (start == std::string::npos) return {};
    const std::size_t end = id.find('>', start);
    return id.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A multipart of the given subtype; GMime makes its boundary (of the same form as the writer's).
GMimeMultipart* NewMultipart(const char* subtype) { return g_mime_multipart_new_with_subtype(subtype); }

// Adds a whole address list in one change of the message's header: GMime re-encodes the
// header at every change, so adding 10,000 recipients one by one takes quadratic time.
void AddAddressList(GMimeMessage* msg, GMimeAddressType type, const std::vector<MailAddress>& addresses)
{
    if (addresses.empty()) return;
    GPtr<InternetAddressList> list(internet_address_list_new());
    for (const MailAddress& a : addresses) {
        InternetAddress* mailbox =
            internet_address_mailbox_new(CleanHeaderText(a.name).c_str(), CleanHeaderToken(a.address).c_str());
        internet_address_list_add(list.get(), mailbox);
        g_object_unref(mailbox);
    }
    internet_address_list_append(g_mime_message_get_addresses(msg, type), list.get());
}

GPtr<GMimeMessage> BuildMessage(const MailFileView& view)
{
    InitGMime();
    GPtr<GMimeMessage> message(g_mime_message_new(TRUE));
    GMimeMessage* msg = message.get();
    GMimeObject* obj = GMIME_OBJECT(msg);

    // Every value from the archive is cleaned of control characters before it becomes a header.
    const std::string fromName = CleanHeaderText(view.from.name);
    const std::string fromAddress = CleanHeaderToken(view.from.address);
    if (!fromName.empty() || !fromAddress.empty())
        g_mime_message_add_mailbox(msg, GMIME_ADDRESS_TYPE_FROM, fromName.c_str(), fromAddress.c_str());
    AddAddressList(msg, GMIME_ADDRESS_TYPE_REPLY_TO, view.replyTo);
    AddAddressList(msg, GMIME_ADDRESS_TYPE_TO, view.to);
    AddAddressList(msg, GMIME_ADDRESS_TYPE_CC, view.cc);
    AddAddressList(msg, GMIME_ADDRESS_TYPE_BCC, view.bcc);
    g_mime_message_set_subject(msg, EncodeUnstructuredHeader(CleanHeaderText(view.subject)).c_str(), "utf-8");

    // The date in local time with the offset in force at that instant.
    if (const auto unix = OleDateToUnixTime(view.sentTime)) {
        const int offset = LocalUtcOffsetMinutes(view.sentTime).value_or(0);
        GTimeZone* zone = g_time_zone_new_offset(offset * 60);
        GDateTime* utc = g_date_time_new_from_unix_utc(*unix);
        GDateTime* local = utc ? g_date_time_to_timezone(utc, zone) : nullptr;
        if (local) g_mime_message_set_date(msg, local);
        if (local) g_date_time_unref(local);
        if (utc) g_date_time_unref(utc);
        g_time_zone_unref(zone);
    }
    const std::string id = BareMessageId(view.messageId);
    if (!id.empty()) g_mime_message_set_message_id(msg, id.c_str());
    const std::string inReplyTo = CleanHeaderText(view.inReplyTo);
    const std::string references = CleanHeaderText(view.references);
    if (!inReplyTo.empty()) g_mime_object_set_header(obj, "In-Reply-To", inReplyTo.c_str(), nullptr);
    if (!references.empty()) g_mime_object_set_header(obj, "References", references.c_str(), nullptr);
    if (!view.categories.empty()) {
        std::string keywords;
        for (const std::string& c : view.categories) keywords += (keywords.empty() ? "" : ", ") + c;
        g_mime_object_set_header(obj, "Keywords", EncodeUnstructuredHeader(CleanHeaderText(keywords)).c_str(), "utf-8");
    }
    if (view.importance == 2) g_mime_object_set_header(obj, "X-Priority", "1", nullptr);
    if (view.importance == 0) g_mime_object_set_header(obj, "X-Priority", "5", nullptr);
    g_mime_object_set_header(obj, "MIME-Version", "1.0", nullptr);

    // Body: plain and HTML as alternatives; inline parts an HTML body refers to beside it in
    // multipart/related; other attachments around both in multipart/mixed.
    GMimeObject* body = nullptr;
    if (!view.htmlBody.empty()) {
        GMimeMultipart* alternative = NewMultipart("alternative");
        GMimeObject* plain = TextPart("plain", view.plainBody);
        GMimeObject* html = TextPart("html", view.htmlBody);
        g_mime_multipart_add(alternative, plain);
        g_mime_multipart_add(alternative, html);
        g_object_unref(plain);
        g_object_unref(html);
        body = GMIME_OBJECT(alternative);
    } else {
        body = TextPart("plain", view.plainBody);
    }
    std::vector<const MailAttachmentView*> inlineParts;
    std::vector<const MailAttachmentView*> attached;
    for (const MailAttachmentView& a : view.attachments) {
        const std::string cid = CleanHeaderToken(a.contentId);
        const bool related = a.isInline && !cid.empty() && !view.htmlBody.empty() &&
                             view.htmlBody.find("cid:" + cid) != std::string_view::npos;
        (related ? inlineParts : attached).push_back(&a);
    }
    try {
        if (!inlineParts.empty()) {
            GMimeMultipart* related = NewMultipart("related");
            g_mime_multipart_add(related, body);
            g_object_unref(body);
            body = GMIME_OBJECT(related);
            for (const MailAttachmentView* a : inlineParts) {
                GMimeObject* part = AttachmentPart(*a);
                g_mime_multipart_add(related, part);
                g_object_unref(part);
            }
        }
        if (!attached.empty()) {
            GMimeMultipart* mixed = NewMultipart("mixed");
            g_mime_multipart_add(mixed, body);
            g_object_unref(body);
            body = GMIME_OBJECT(mixed);
            for (const MailAttachmentView* a : attached) {
                GMimeObject* part = AttachmentPart(*a);
                g_mime_multipart_add(mixed, part);
                g_object_unref(part);
            }
        }
    } catch (...) {
        g_object_unref(body);
        throw;
    }
    g_mime_message_set_mime_part(msg, body);
    g_object_unref(body);
    return message;
}

}  // namespace

bool HaveGMimeReference() { return true; }

std::string GMimeReferenceEml(const MailFileView& view)
{
    // A mail without a text property hands GMime no buffer, which it reports as a critical warning
    // and writes as a part without content; the reference keeps that, without the noise.
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        InitGMime();
        for (const char* domain : {"gmime", "GLib-GObject"})
            g_log_set_handler(
                domain, G_LOG_LEVEL_CRITICAL, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    });
    GPtr<GMimeMessage> message = BuildMessage(view);
    GMimeFormatOptions* options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    char* text = g_mime_object_to_string(GMIME_OBJECT(message.get()), options);
    g_mime_format_options_free(options);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

#else

bool HaveGMimeReference() { return false; }
std::string GMimeReferenceEml(const MailFileView&) { return {}; }

#endif

}  // namespace korvale::testing
