// libcurl requests for the Microsoft 365 client.
#include "m365/HttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

namespace korvale {
namespace {

// Performs HTTP requests with libcurl and gives back status, headers and body, or status 0 with a
// reason when the transfer fails. Perform refuses an address that IsAllowedUrl rejects, then sets
// the options afresh and runs the transfer. During the run libcurl calls the callbacks, which
// share one Transfer on Perform's stack that leads to the request being sent and the response
// being filled. An HTTP error such as 404 is an ordinary answer here, not a failed transfer. One
// object holds one curl handle, so two threads must not use it at once.
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

struct Transfer {
    const HttpRequest* request = nullptr;
    HttpResponse* response = nullptr;
    std::uint64_t sent = 0;
    std::uint64_t maxBody = 0;
    bool bodyTooLarge = false;
};

size_t OnWrite(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A body of exactly maxBody bytes is still accepted. Beyond that, the short return makes
    // libcurl fail with a write error, and bodyTooLarge lets Perform report the size limit
    // instead.
    if (t->response->body.size() + n > t->maxBody) {
        t->bodyTooLarge = true;
        return 0;  // ends the transfer
    }
    t->response->body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string line(data, n);
    // A new status line (after a 100 Continue) starts a new header set.
    if (line.rfind("HTTP/", 0) == 0) t->response->headers.clear();
    // "Retry-After: 120" is stored as "retry-after" with the value "120". A line without a colon,
    // such as the closing blank one, is skipped, and a repeated name keeps its last value.
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = Lower(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
            value.pop_back();
        const auto start = value.find_first_not_of(' ');
        t->response->headers[name] = start == std::string::npos ? std::string() : value.substr(start);
    }
    return n;
}

// Counts the request header blocks libcurl sends; nothing is kept or printed (they carry the
// bearer token).
int OnDebug(CURL*, curl_infotype type, char*, size_t, void* user)
{
    // libcurl may send a request again by itself when a reused connection turns out dead, so sends
    // can exceed one.
    if (type == CURLINFO_HEADER_OUT) ++static_cast<Transfer*>(user)->response->sends;
    return 0;
}

// Hands libcurl the next piece of a streamed body, asking bodyReader for the bytes at offset sent.
// Returning zero with nothing left ends the body; a zero from the reader before that aborts the
// transfer, as the announced length could not be met.
size_t OnRead(char* buffer, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::uint64_t left = t->request->bodyLength - t->sent;
    const size_t want = static_cast<size_t>(std::min<std::uint64_t>(left, size * count));
    if (want == 0) return 0;
    const size_t got = t->request->bodyReader(t->sent, buffer, want);
    if (got == 0) return CURL_READFUNC_ABORT;
    t->sent += got;
    return got;
}

}  // namespace

// Names are stored in lower case, so lowerName must be too; a missing header and an empty one both
// give an empty string.
std::string HttpResponse::Header(const std::string& lowerName) const
{
    const auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

bool IsLoopbackHost(const std::string& rawHost)
{
    std::string host = Lower(rawHost);
    // An IPv6 host comes out of a URL in brackets, so "[::1]" is compared as "::1".
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8 written as a dotted quad.
    int parts = 0;
    std::size_t pos = 0;
    int first = -1;
    // Running up to and including the end makes a trailing dot yield an empty last part, so
    // "127.0.0.1." is refused, as is an empty host.
    while (pos <= host.size()) {
        std::size_t end = host.find('.', pos);
        if (end == std::string::npos) end = host.size();
        const std::string part = host.substr(pos, end - pos);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit)) return false;
        const int value = std::stoi(part);
        if (value > 255) return false;
        if (parts == 0) first = value;
        ++parts;
        pos = end + 1;
    }
    return parts == 4 && first == 127;
}

bool IsAllowedUrl(const std::string& url, std::string* why)
{
    GlobalInit();
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    // With no flag for guessing set, an address lacking a scheme already fails here.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return fail("not a valid address");
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0);
    const std::string s = scheme ? Lower(scheme) : std::string();
    const std::string h = host ? host : std::string();
    curl_free(scheme);
    curl_free(host);
    if (s == "https") return true;
    if (s == "http") {
        if (IsLoopbackHost(h)) return true;
        return fail("plain http is accepted only for a loopback address; use https");
    }
    return fail("only https addresses are accepted");
}

// Percent-encodes all but letters, digits, '-', '.', '_' and '~', so "a@b" becomes "a%40b". A
// slash is encoded too: pass one path part, not a whole path.
std::string UrlEscape(const std::string& text)
{
    GlobalInit();
    char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

HttpTransport::HttpTransport(TransportLimits limits) : m_limits(limits)
{
    GlobalInit();
    m_curl = curl_easy_init();
}

HttpTransport::~HttpTransport()
{
    if (m_curl) curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

HttpResponse HttpTransport::Perform(const HttpRequest& request)
{
    HttpResponse response;
    std::string why;
    if (!IsAllowedUrl(request.url, &why)) {
        response.transportError = "refused address: " + why;
        return response;
    }
    CURL* curl = static_cast<CURL*>(m_curl);
    if (!curl) {
        response.transportError = "the HTTP library could not be initialised";
        return response;
    }
    // Clears the last request's options, so that its method or body can't carry over, but keeps
    // open connections for reuse.
    curl_easy_reset(curl);
    Transfer transfer;
    transfer.request = &request;
    transfer.response = &response;
    transfer.maxBody = m_limits.maxResponseBytes;

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as its 3xx answer; following it would reach an address IsAllowedUrl
    // hasn't checked.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "KorvaleConverterForOLM/1.0");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_limits.connectTimeout.count()));
    // Together with the next option this ends a transfer that stays below 1 byte per second for
    // stallTimeout, so a slow but moving one goes on.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_limits.stallTimeout.count()));
    if (m_limits.requestTimeout.count() > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(m_limits.requestTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, OnDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);  // feeds OnDebug only: with a debug function nothing is printed

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip before a body

    const bool streamed = static_cast<bool>(request.bodyReader);
    if (streamed) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, OnRead);
        curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.bodyLength));
        // CURLOPT_UPLOAD alone would send PUT; this puts the requested method in its place.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "DELETE" && request.body.empty()) {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
    } else {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl doesn't copy the body, so request must stay alive until curl_easy_perform
        // returns. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        if (request.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    // The options point at this call's buffers; drop them so a later reset cannot reach them.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
    // Status 0 marks a failed transfer even if a status line had arrived; headers and part of the
    // body may remain in response.
    if (rc != CURLE_OK) {
        response.status = 0;
        response.transportError =
            transfer.bodyTooLarge ? "the answer was larger than accepted" : std::string(curl_easy_strerror(rc));
        return response;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    return response;
}

}  // namespace korvale
