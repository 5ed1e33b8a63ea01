// HttpTransport: one libcurl handle that sends one request at a time (each upload thread owns
// one, so connections are reused). TLS certificates and host names are always verified;
// plain http is refused except to a loopback address; redirects are never followed, so a
// bearer token never travels to a host it was not meant for.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace korvale {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent as given
    std::string body;
    // A streamed body instead of `body`: bodyLength bytes, read through bodyReader(offset,
    // buffer, size) -> bytes read (0 ends the body early, which fails the request).
    std::uint64_t bodyLength = 0;
    std::function<std::size_t(std::uint64_t, char*, std::size_t)> bodyReader;
};

struct HttpResponse {
    long status = 0;  // 0 when no answer arrived
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string transportError;                  // why no answer arrived (connection, timeout, TLS)
    // How often the request went out. libcurl sends a request again on a fresh connection
    // when a reused one dies before any answer; for a POST the service may then have carried
    // it out twice.
    int sends = 0;

    bool Ok() const { return status >= 200 && status < 300; }
    std::string Header(const std::string& lowerName) const;
};

struct TransportLimits {
    std::chrono::seconds connectTimeout{30};
    std::chrono::seconds stallTimeout{120};  // a transfer below 1 byte/s for this long fails
    std::chrono::seconds requestTimeout{0};  // 0: none
    std::uint64_t maxResponseBytes = 64u << 20;
};

// True when url may be used: https to any host, http only to 127.0.0.0/8, ::1 or localhost.
// `why` says what is wrong otherwise.
bool IsAllowedUrl(const std::string& url, std::string* why = nullptr);
// True for the loopback host names and addresses IsAllowedUrl accepts over plain http.
bool IsLoopbackHost(const std::string& host);

class HttpTransport {
public:
    explicit HttpTransport(TransportLimits limits = {});
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Sends the request and waits for the whole answer. A refused URL, a connection that
    // fails or drops, or a timeout come back as status 0 with transportError set.
    HttpResponse Perform(const HttpRequest& request);

private:
    void* m_curl = nullptr;
    TransportLimits m_limits;
};

// Percent-escapes text for use as one path segment or query value of a URL.
std::string UrlEscape(const std::string& text);

}  // namespace korvale
