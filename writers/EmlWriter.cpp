// EML export: one mail as an RFC 5322 / MIME message built with GMime 3, which encodes
// headers (RFC 2047), parameters (RFC 2231), bodies and attachments and folds long lines.
#include "writers/HeaderText.h"
#include "writers/MailFileWriter.h"

#include <gmime/gmime.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "store/StoreError.h"

namespace korvale {

namespace fs = std::filesystem;

namespace {

void InitGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Owns one GObject reference.
struct GObjectUnref {
    void operator()(gpointer p) const
    {
        if (p) g_object_unref(p);
    }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

std::FILE* OpenFile(const fs::path& path, const char* mode)
{
#ifdef _WIN32
    std::wstring wmode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wmode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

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

// A multipart of the given subtype with a boundary of 120 random bits. GMime's own constructor
// makes its boundary by opening, reading and closing /dev/urandom for every part, which cost more
// than the rest of building the part.
GMimeMultipart* NewMultipart(const char* subtype)
{
    auto* multipart = static_cast<GMimeMultipart*>(g_object_new(GMIME_TYPE_MULTIPART, nullptr));
    GMimeContentType* type = g_mime_content_type_new("multipart", subtype);
    g_mime_object_set_content_type(GMIME_OBJECT(multipart), type);
    g_object_unref(type);
    // The form GMime gives its own: "=-" and 15 random bytes in Base64 (22 characters, so the
    // header folds as before).
    const std::string hex = UnpredictableName(UnpredictableName({}));
    unsigned char bytes[15];
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        auto digit = [&](std::size_t k) { return hex[k] <= '9' ? hex[k] - '0' : hex[k] - 'a' + 10; };
        bytes[i] = static_cast<unsigned char>(digit(2 * i) << 4 | digit(2 * i + 1));
    }
    unsigned char encoded[32];
    int state = 0;
    guint32 save = 0;
    const std::size_t n = g_mime_encoding_base64_encode_step(bytes, sizeof bytes, encoded, &state, &save);
    const std::string boundary = "=-" + std::string(reinterpret_cast<const char*>(encoded), n);
    g_mime_multipart_set_boundary(multipart, boundary.c_str());
    return multipart;
}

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

}  // namespace

std::string EncodeUnstructuredHeader(std::string_view text)
{
    // Text that already looks like an encoded word ("=?charset?q?...?=") would be decoded by every
    // reader; RFC 2047 section 5 has such text encoded itself. GMime leaves ASCII text as it is,
    // so such a header becomes B-encoded words here, each within 75 characters and cut on whole
    // UTF-8 characters; the spaces between them are not part of the text (RFC 2047 6.2).
    if (text.find("=?") == std::string_view::npos) return std::string(text);
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr std::size_t kMaxChunk = 45;  // 45 bytes give 60 characters of Base64 + 12 of frame
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = std::min(text.size(), pos + kMaxChunk);
        while (end < text.size() && end > pos && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        if (end == pos) end = std::min(text.size(), pos + kMaxChunk);
        if (!out.empty()) out += ' ';
        out += "=?UTF-8?B?";
        for (std::size_t i = pos; i < end; i += 3) {
            const std::size_t n = std::min<std::size_t>(3, end - i);
            std::uint32_t v = 0;
            for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<unsigned char>(text[i + k]) : 0);
            out += kAlphabet[(v >> 18) & 63];
            out += kAlphabet[(v >> 12) & 63];
            out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
            out += n > 2 ? kAlphabet[v & 63] : '=';
        }
        out += "?=";
        pos = end;
    }
    return out;
}

namespace {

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

// RFC 5322 line ends.
GMimeFormatOptions* CrlfOptions()
{
    GMimeFormatOptions* options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    return options;
}

// A GMime stream that writes into an OutputFile (whose buffer gathers GMime's many small
// writes). Only writing is supported.
struct OutputStream {
    GMimeStream parent;
    OutputFile* file;
    std::optional<Error>* error;  // the first failure, kept by the caller
};
struct OutputStreamClass {
    GMimeStreamClass parent_class;
};

GType OutputStreamType();

OutputStream* AsOutput(GMimeStream* stream)
{
    return reinterpret_cast<OutputStream*>(G_TYPE_CHECK_INSTANCE_CAST(stream, OutputStreamType(), OutputStream));
}

ssize_t OutputRead(GMimeStream*, char*, size_t) { return -1; }
ssize_t OutputWrite(GMimeStream* stream, const char* buf, size_t len)
{
    OutputStream* s = AsOutput(stream);
    if (*s->error) return -1;
    if (auto written = s->file->Write(buf, len); !written) {
        *s->error = std::move(written).Err();
        return -1;
    }
    stream->position += static_cast<gint64>(len);
    return static_cast<ssize_t>(len);
}
int OutputFlush(GMimeStream*) { return 0; }
int OutputClose(GMimeStream*) { return 0; }
gboolean OutputEos(GMimeStream*) { return FALSE; }
int OutputReset(GMimeStream*) { return -1; }
gint64 OutputSeek(GMimeStream*, gint64, GMimeSeekWhence) { return -1; }
gint64 OutputTell(GMimeStream* stream) { return stream->position; }
gint64 OutputLength(GMimeStream*) { return -1; }
GMimeStream* OutputSubstream(GMimeStream*, gint64, gint64) { return nullptr; }

void OutputClassInit(gpointer klass, gpointer)
{
    GMimeStreamClass* c = static_cast<GMimeStreamClass*>(klass);
    c->read = OutputRead;
    c->write = OutputWrite;
    c->flush = OutputFlush;
    c->close = OutputClose;
    c->eos = OutputEos;
    c->reset = OutputReset;
    c->seek = OutputSeek;
    c->tell = OutputTell;
    c->length = OutputLength;
    c->substream = OutputSubstream;
}

GType OutputStreamType()
{
    static GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(OutputStreamClass);
        info.class_init = OutputClassInit;
        info.instance_size = sizeof(OutputStream);
        return g_type_register_static(GMIME_TYPE_STREAM, "KorvaleOutputStream", &info, GTypeFlags(0));
    }();
    return type;
}

}  // namespace

std::string BuildEmlText(const MailFileView& view)
{
    GPtr<GMimeMessage> message = BuildMessage(view);
    GMimeFormatOptions* options = CrlfOptions();
    char* text = g_mime_object_to_string(GMIME_OBJECT(message.get()), options);
    g_mime_format_options_free(options);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

Result<void> WriteEml(const MailFileView& view, OutputFile& file)
{
    GPtr<GMimeMessage> message = BuildMessage(view);
    auto* stream = static_cast<OutputStream*>(g_object_new(OutputStreamType(), nullptr));
    g_mime_stream_construct(GMIME_STREAM(stream), 0, -1);
    std::optional<Error> error;
    stream->file = &file;
    stream->error = &error;
    GPtr<GMimeStream> owner(GMIME_STREAM(stream));
    GMimeFormatOptions* options = CrlfOptions();
    const ssize_t written = g_mime_object_write_to_stream(GMIME_OBJECT(message.get()), options, owner.get());
    g_mime_format_options_free(options);
    if (error) return std::move(*error);
    if (written < 0) return Error(ErrorKind::kIo, "cannot write the message").In(PathUtf8(file.Path()));
    return Ok();
}

}  // namespace korvale
